// What the host sends to a 13.56 MHz reader. A frame is STX, a letter, its arguments and ETX.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/bytes.h"

namespace ov410::platform {

// A block has four bytes, which travel as hexadecimal text.
inline constexpr std::size_t kDigitsPerBlock = 8;

// RFSUHF readers take these two without a frame.
inline constexpr std::string_view kStartUidStream = "e\r\n";
inline constexpr std::string_view kStopUidStream = "#";

// The blocks of a read, as its frame names them: the first block, and then the last one, except
// for RF3 readers, which take the number of blocks after the first.
struct BlockRange {
  std::uint8_t first = 0;
  std::uint8_t last_or_further = 0;
};

// Nothing for a number that a frame cannot hold.
std::optional<std::uint8_t> BlockNumberOf(int block);
std::optional<BlockRange> BlockRangeOf(int first, int last_or_further);

Bytes UidRequestFrame();
Bytes ReadFrame(BlockRange range);
Bytes LockFrame(std::uint8_t block);

// Nothing if the data is too long for a frame, or has a byte that a reader could take for framing.
std::optional<Bytes> WriteFrame(std::uint8_t block, std::string_view data);

}  // namespace ov410::platform
