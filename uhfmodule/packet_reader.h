#pragma once

#include <cstddef>
#include <deque>
#include <variant>
#include <vector>

#include "common/bytes.h"
#include "uhfmodule/protocol.h"

namespace ov410::uhfmodule {

// A run of bytes that began no packet.
struct Noise {
  std::size_t position;             // In the receive buffer.
  std::size_t bytes_remaining;      // From there to the end of what had been received.
  std::vector<HeaderCheck> faults;  // For each byte that was dropped, why.
};

// Collects packets from a stream that may split or join them anywhere, and put noise between them.
class PacketReader {
 public:
  using Item = std::variant<ModulePacket, Noise>;

  void Append(ByteView bytes);

  // Gives up the oldest item. There must be one waiting.
  Item Take();

  // Forgets the beginning of a packet whose rest will not come.
  void DropIncomplete() { incomplete_.clear(); }

  std::size_t items_waiting() const { return items_.size(); }
  std::size_t incomplete_size() const { return incomplete_.size(); }

 private:
  std::deque<Item> items_;
  Bytes incomplete_;
};

}  // namespace ov410::uhfmodule
