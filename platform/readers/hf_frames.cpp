#include "platform/readers/hf_frames.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/text.h"
#include "platform/control_bytes.h"

namespace ov410::platform {
namespace {

constexpr std::size_t kLongestWriteData = 15;

Bytes Framed(std::string_view content) {
  Bytes frame = {kStx};
  Append(frame, AsBytes(content));
  frame.push_back(kEtx);
  return frame;
}

bool IsControl(std::uint8_t byte) {
  constexpr std::uint8_t kDelete = 0x7F;
  return byte < ' ' || byte == kDelete;
}

}  // namespace

std::optional<std::uint8_t> BlockNumberOf(int block) {
  if (!std::in_range<std::uint8_t>(block)) return std::nullopt;
  return block;
}

std::optional<BlockRange> BlockRangeOf(int first, int last_or_further) {
  const auto first_block = BlockNumberOf(first);
  const auto second_number = BlockNumberOf(last_or_further);
  if (!first_block || !second_number) return std::nullopt;
  return BlockRange{*first_block, *second_number};
}

Bytes UidRequestFrame() { return Framed("o"); }

Bytes ReadFrame(BlockRange range) {
  return Framed(Format("R%02x%02x", range.first, range.last_or_further));
}

Bytes LockFrame(std::uint8_t block) { return Framed(Format("L%02x", block)); }

std::optional<Bytes> WriteFrame(std::uint8_t block, std::string_view data) {
  if (data.size() > kLongestWriteData || std::ranges::any_of(data, IsControl)) return std::nullopt;
  return Framed(Format("W%02x", block).append(data));
}

}  // namespace ov410::platform
