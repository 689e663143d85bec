#include "uhfserial/frame.h"

#include <algorithm>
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

enum class Step { kTaken, kSkipped, kEnded, kBroken };

// What `byte` does to `frame`, which is empty or a frame begun and not yet ended.
Step Extend(Bytes& frame, std::uint8_t byte) {
  const std::size_t at = frame.size();
  if (at == 0 && byte != kFrameStart) return Step::kSkipped;
  if (at <= kLengthOffset) {
    frame.push_back(byte);
    return Step::kTaken;
  }
  const auto check = CheckOffset(frame);
  const bool may_be_zero = at == check && FrameXor(ByteView(frame).subspan(kClassOffset)) == 0;
  if (byte == 0 && !may_be_zero) return Step::kSkipped;
  frame.push_back(byte);
  if (at == kClassOffset) return CheckOffset(frame) ? Step::kTaken : Step::kBroken;
  if (at <= *check) return Step::kTaken;
  return byte == kFrameEnd ? Step::kEnded : Step::kBroken;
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

void FrameCollector::Add(std::uint8_t byte) {
  Take(byte);
  while (!replayed_.empty()) {
    const std::uint8_t next = replayed_.front();
    replayed_.pop_front();
    Take(next);
  }
}

std::optional<Bytes> FrameCollector::Next() {
  if (ended_.empty()) return std::nullopt;
  Bytes frame = std::move(ended_.front());
  ended_.pop_front();
  return frame;
}

void FrameCollector::Reset() {
  frame_.clear();
  ended_.clear();
  replayed_.clear();
}

void FrameCollector::Take(std::uint8_t byte) {
  switch (Extend(frame_, byte)) {
    case Step::kSkipped:
      return;
    case Step::kTaken:
      if (byte != kFrameEnd) return;
      if (auto inner = FrameEndingInside()) {
        ended_.push_back(std::move(*inner));
        frame_.clear();
      }
      return;
    case Step::kEnded:
      ended_.push_back(std::exchange(frame_, {}));
      return;
    case Step::kBroken: {
      const Bytes broken = std::exchange(frame_, {});
      const auto next = std::find(broken.begin() + 1, broken.end(), kFrameStart);
      replayed_.insert(replayed_.begin(), next, broken.end());
      return;
    }
  }
}

// A frame that begins after the start of the one being collected and ends with its last byte.
std::optional<Bytes> FrameCollector::FrameEndingInside() const {
  for (auto start = frame_.begin() + 1; start != frame_.end(); ++start) {
    if (*start != kFrameStart) continue;
    Bytes inner;
    auto at = start;
    Step step = Step::kTaken;
    while (at != frame_.end() && (step == Step::kTaken || step == Step::kSkipped)) {
      step = Extend(inner, *at++);
    }
    if (step == Step::kEnded && at == frame_.end() && CheckedPayload(inner)) return inner;
  }
  return std::nullopt;
}

}  // namespace ov410::uhfserial
