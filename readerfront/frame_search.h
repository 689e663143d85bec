// Finding frames in a stream of bytes that may hold noise between them.
#pragma once

#include <cstddef>
#include <optional>

#include "common/bytes.h"

namespace ov410::readerfront {

// Takes the oldest frame out of `pending`; nothing while its last byte is still on the way.
//
// `size_of` looks at the first `header_size` bytes and gives the size of a frame that may begin
// there, or nothing if none can. `is_whole` then judges the complete candidate. Whatever proves not
// to be a frame loses one byte only, for a real one may begin inside it.
template <typename SizeOf, typename IsWhole>
std::optional<Bytes> TakeFrame(Bytes& pending, std::size_t header_size, SizeOf size_of,
                               IsWhole is_whole) {
  for (; pending.size() >= header_size; pending.erase(pending.begin())) {
    const std::optional<std::size_t> size = size_of(pending);
    if (!size) continue;
    if (pending.size() < *size) break;
    if (is_whole(pending, *size)) {
      Bytes frame(pending.begin(), pending.begin() + *size);
      pending.erase(pending.begin(), pending.begin() + *size);
      return frame;
    }
  }
  return std::nullopt;
}

}  // namespace ov410::readerfront
