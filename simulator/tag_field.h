#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "common/bytes.h"
#include "simulator/tag.h"
#include "simulator_support.h"

namespace ov410::simulator {

// What a reader sees of a command to one tag.
struct TagAccess {
  Bytes tag;  // The tag's inventory reply before the command; empty if no tag answered.
  TagOutcome outcome = TagOutcome::kNoAnswer;
  Bytes data;  // Of a read.
};

// The tags in front of the antenna. Any thread may use it at any time, and no call waits in the
// layer, so a serial device may use it too.
class TagField {
 public:
  // Takes the tags away and puts these in their place.
  void Place(std::vector<Tag> tags);

  // A copy of the tag at that position, living or killed.
  Tag At(std::size_t index) const;

  // The inventory replies of the tags that answer, in the order in which they were placed.
  std::vector<Bytes> Inventory(const SelectMask& mask = {}) const;

  // A command goes to the first tag that answers to the mask. Tag has the rules.
  TagAccess Read(unsigned bank, std::size_t offset, std::size_t count,
                 std::uint32_t access_password, const SelectMask& mask = {});
  TagAccess Write(unsigned bank, std::size_t offset, std::span<const std::uint16_t> words,
                  std::uint32_t access_password, const SelectMask& mask = {});
  TagAccess Lock(std::uint32_t payload, std::uint32_t access_password, const SelectMask& mask = {});
  TagAccess Kill(std::uint32_t kill_password, std::uint32_t access_password,
                 const SelectMask& mask = {});

 private:
  TagAccess Access(const SelectMask& mask, const std::function<TagOutcome(Tag&, Bytes&)>& command);

  mutable Mutex mutex_;
  std::vector<Tag> tags_;
};

// The field that every simulated reader looks at. It starts with three tags, whose EPCs are
// 3034 0242 0C41 0000 0000 0001, ... 0002 and ... 0003.
TagField& TheTagField();

}  // namespace ov410::simulator
