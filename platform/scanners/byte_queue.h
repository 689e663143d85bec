#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "common/bytes.h"

namespace ov410::platform {

// Bytes in the order of their arrival, for a reader who looks at a header before it takes a packet.
class ByteQueue {
 public:
  void Write(ByteView bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

  std::size_t UsedCount() const { return bytes_.size(); }

  // A byte that is held, counted from the oldest.
  std::uint8_t Peek(std::size_t offset) const { return bytes_[offset]; }

  // Takes the oldest bytes, or all of them if there are fewer.
  Bytes Read(std::size_t count) {
    const auto end = bytes_.begin() + std::min(count, bytes_.size());
    Bytes taken(bytes_.begin(), end);
    bytes_.erase(bytes_.begin(), end);
    return taken;
  }

 private:
  std::deque<std::uint8_t> bytes_;
};

}  // namespace ov410::platform
