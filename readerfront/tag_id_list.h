#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "common/bytes.h"

namespace ov410::readerfront {

// The IDs that a reading has met so far.
class TagIdList {
 public:
  // Whether the ID was met before. One of more than 64 bytes is not kept, and so is always new.
  bool SeenOrAdd(ByteView id) {
    const std::string_view key = AsText(id);
    if (ids_.contains(key)) return true;
    if (id.size() <= kLongestId) ids_.emplace(key);
    return false;
  }

  void Clear() { ids_.clear(); }

 private:
  static constexpr std::size_t kLongestId = 64;

  // Lets an ID be looked up without being copied.
  struct Hash : std::hash<std::string_view> {
    using is_transparent = void;
  };

  std::unordered_set<std::string, Hash, std::equal_to<>> ids_;
};

}  // namespace ov410::readerfront
