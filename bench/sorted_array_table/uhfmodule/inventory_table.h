// The KWAN library's tag table as it first was: one array of records in key order, into which each
// new tag is inserted. The receive bench builds the library once more with it in place of the
// kit's, to hold the kit's table against it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/bytes.h"

namespace ov410::uhfmodule {

struct TagRecord {
  // The tag's PC word, EPC and CRC, cut to fit or filled up with zeros.
  using Key = std::array<std::uint8_t, 132>;

  ByteView id() const { return ByteView(key).first(length); }

  Key key{};
  std::size_t length = 0;
  int read_count = 0;
  std::int64_t last_read_time = 0;
};

// One record for each distinct key, in ascending order.
class InventoryTable {
 public:
  // Counts one read of the tag.
  void InsertTag(ByteView id, std::int64_t time);

  // Null for an index outside the table.
  const TagRecord* At(int index) const;

  int size() const { return static_cast<int>(records_.size()); }
  void Clear() { records_.clear(); }

 private:
  // By pointer, so that a new tag in a large table moves little memory.
  std::vector<std::unique_ptr<TagRecord>> records_;
};

}  // namespace ov410::uhfmodule
