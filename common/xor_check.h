#pragma once

#include <cstdint>

#include "common/bytes.h"

namespace ov410 {

// The XOR of all the bytes: the check byte in the frames of the serial UHF modules.
constexpr std::uint8_t FrameXor(ByteView bytes) {
  std::uint8_t check = 0;
  for (const std::uint8_t byte : bytes) check ^= byte;
  return check;
}

}  // namespace ov410
