// What the fuzz targets share.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "common/bytes.h"

namespace ov410::fuzz {

// Makes the run fail unless something that must hold for every input does.
inline void Require(bool condition) {
  if (!condition) std::abort();
}

// Hands `stream` to `consume` in pieces of `size` bytes, as a serial line might.
template <typename Consume>
void InPiecesOf(std::size_t size, ByteView stream, Consume consume) {
  while (!stream.empty()) {
    const ByteView piece = stream.first(std::min(size, stream.size()));
    consume(piece);
    stream = stream.subspan(piece.size());
  }
}

}  // namespace ov410::fuzz

// Defines the body of a fuzz target, which gets its input as the ByteView `input`.
#define OV410_FUZZ_TARGET(input)                                                      \
  static void FuzzOneInput(ov410::ByteView input);                                    \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    FuzzOneInput({data, size});                                                       \
    return 0;                                                                         \
  }                                                                                   \
  static void FuzzOneInput(ov410::ByteView input)
