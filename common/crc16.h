#pragma once

#include <cstdint>

#include "common/bytes.h"

namespace ov410 {

// CRC-16 with the polynomial 0x1021, highest bit first, started at 0xFFFF and complemented at the
// end: the check of an EPC Gen2 tag.
constexpr std::uint16_t crc16_ccitt(ByteView bytes) {
  constexpr std::uint16_t kPolynomial = 0x1021;
  std::uint16_t crc = 0xFFFF;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ kPolynomial : crc << 1;
  }
  return ~crc;
}

}  // namespace ov410
