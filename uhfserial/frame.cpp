#include "uhfserial/frame.h"

#include <utility>

#include "common/xor_check.h"

namespace ov410::uhfserial {
namespace {

constexpr std::uint8_t kFrameStart = 0x7E;
constexpr std::uint8_t kFrameEnd = 0x7D;
constexpr std::size_t kLengthOffset = 1;
constexpr std::uint8_t kFirstLongDataClass = 0xA0;
constexpr std::size_t kBytesPerClassStep = 255;

// Where the frame says that its check byte is; nothing if its head is incomplete or makes no sense.
std::optional<std::size_t> CheckOffset(ByteView frame) {
  if (frame.size() <= kClassOffset || frame.front() != kFrameStart) return std::nullopt;
  const std::uint8_t frame_class = frame[kClassOffset];
  const std::size_t steps = IsLongDataClass(frame_class) ? frame_class - kFirstLongDataClass : 0;
  const std::size_t offset = kLengthOffset + frame[kLengthOffset] + kBytesPerClassStep * steps;
  return offset > kClassOffset ? std::optional(offset) : std::nullopt;
}

}  // namespace

Bytes EncodeFrame(ByteView payload) {
  Bytes frame = {kFrameStart, static_cast<std::uint8_t>(payload.size() + 1)};
  Append(frame, payload);
  frame.push_back(FrameXor(payload));
  frame.push_back(kFrameEnd);
  return frame;
}

std::optional<ByteView> CheckedPayload(ByteView frame) {
  const auto check = CheckOffset(frame);
  if (!check || *check + 1 >= frame.size()) return std::nullopt;
  const ByteView payload = frame.first(*check).subspan(kClassOffset);
  return FrameXor(payload) == frame[*check] ? std::optional(payload) : std::nullopt;
}

std::optional<Bytes> FrameCollector::Add(std::uint8_t byte) {
  const bool is_data = IsLengthOrCheck(byte);
  if (byte == 0 && !is_data) return std::nullopt;
  if (frame_.size() == kCapacity) {
    Reset();
    overflowed_ = true;
  }
  if (overflowed_ && byte != kFrameStart) return std::nullopt;
  overflowed_ = false;
  frame_.push_back(byte);
  if (byte != kFrameEnd || is_data) return std::nullopt;
  return std::exchange(frame_, {});
}

// A check byte must also have the right value: where a frame has lost a byte, its end stands in
// that place, and taking it for data would swallow the next frame too.
bool FrameCollector::IsLengthOrCheck(std::uint8_t next) const {
  if (frame_.size() == kLengthOffset) return frame_.front() == kFrameStart;
  return CheckOffset(frame_) == frame_.size() &&
         next == FrameXor(ByteView(frame_).subspan(kClassOffset));
}

}  // namespace ov410::uhfserial
