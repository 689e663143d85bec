// What the packets of the PZDRFID library say about an inventory or an access to a tag.
#pragma once

#include <cstddef>
#include <vector>

#include "common/bytes.h"

namespace ov410::readerfront {

inline constexpr std::size_t kLongestHostRead = 500;

// The IDs of the tags that a buffer reports, as views into it.
std::vector<ByteView> IdsInHostPackets(ByteView buffer);

struct AccessOutcome {
  // Takes in a buffer of packets. False if it ends inside one.
  bool Absorb(ByteView buffer);

  // A kill counts as done when its whole exchange took place, though the tag never confirmed.
  bool Killed() const { return any_succeeded || packet_count == 4; }

  bool succeeded = false;  // Says the latest access packet.
  bool any_succeeded = false;
  std::size_t packet_count = 0;
  Bytes read_data;
};

}  // namespace ov410::readerfront
