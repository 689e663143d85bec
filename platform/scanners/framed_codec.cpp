#include "platform/scanners/framed_codec.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "platform/control_bytes.h"

namespace ov410::platform {
namespace {

using std::string_view_literals::operator""sv;

constexpr std::uint8_t kEscapedBit = 0x40;

// The types of the host's short frames, beside ACK.
constexpr std::uint8_t kSynchronise = 0x16;
constexpr std::uint8_t kAbort = 0x18;

// The control byte of a command is one of these and the frame counter.
constexpr std::uint8_t kControl = 0x60;
constexpr std::uint8_t kFirstControl = 0x68;
constexpr std::uint8_t kFrameCounterValues = 8;

// By command number: a group, then items and their values.
constexpr std::string_view kPayloads[] = {
    // clang-format off
    /*  0 */ "\x40\x73\x4A\x00"sv,
    /*  1 */ "\x40\x73\x4B\x00"sv,
    /*  2 */ "\x40\x70\x40"sv,
    /*  3 */ "\x40\x61\x40"sv,
    /*  4 */ "\x41\x73\x4A\x01"sv,
    /*  5 */ "\x41\x73\x4A\x00"sv,
    /*  6 */ "\x41\x73\x4B\x01"sv,
    /*  7 */ "\x41\x70\x40\x00"sv,
    /*  8 */ "\x41\x70\x40\x01"sv,
    /*  9 */ "\x41\x70\x40\x02"sv,
    /* 10 */ "\x41\x70\x40\x03"sv,
    /* 11 */ "\x41\x70\x40\x04"sv,
    /* 12 */ "\x41\x73\x46\x01"sv,
    /* 13 */ "\x41\x73\x47\x01"sv,
    /* 14 */ "\x41\x73\x48\x01"sv,
    /* 15 */ "\x41\x73\x40\x01"sv,
    /* 16 */ "\x41\x73\x40\x00"sv,
    /* 17 */ "\x42\x20\x40\x01"sv,
    /* 18 */ "\x42\x20\x40\x00"sv,
    /* 19 */ "\x42\x20\x41\x01"sv,
    /* 20 */ "\x42\x20\x41\x00"sv,
    /* 21 */ "\x42\x20\x42\x01"sv,
    /* 22 */ "\x42\x20\x42\x00"sv,
    /* 23 */ "\x42\x40\x02"sv,
    /* 24 */ "\x42\x30\x02"sv,
    /* 25 */ "\x43\x30\xC0"sv,
    /* 26 */ ""sv,
    /* 27 */ ""sv,
    /* 28 */ "\x61\x30\x21"sv,
    /* 29 */ "\x61\x30\x22"sv,
    /* 30 */ "\x41"
             "\x73\x40\x01" "\x70\x40\x02" "\x60\x40\x01" "\x73\x40\x01" "\x73\x46\x01"
             "\x40\x40\x01" "\x41\x40\x01" "\x44\x40\x01" "\x4C\x42\x01" "\x4F\x40\x01"
             "\x4F\x41\x01" "\x4F\x42\x01" "\x4B\x5A\x00"sv,
    // clang-format on
};

// How the bodies of the engine's frames begin.
constexpr std::pair<std::string_view, EngineFrame> kEngineFrames[] = {
    {"\x60"sv, EngineFrame::kData},
    {"\x61\x20\x20"sv, EngineFrame::kNoData},
    {"\x15\x30"sv, EngineFrame::kRefusal},
    {"\x51\x00"sv, EngineFrame::kDone},
};

Bytes Enclose(ByteView content) {
  Bytes frame = {kStx};
  for (const std::uint8_t byte : content) {
    const bool reserved = byte == kStx || byte == kEtx || byte == kDle;
    if (reserved) frame.push_back(kDle);
    frame.push_back(reserved ? byte | kEscapedBit : byte);
  }
  frame.push_back(kEtx);
  return frame;
}

Bytes ShortFrame(std::uint8_t sequence, std::uint8_t type) {
  const std::uint8_t content[] = {sequence, type, 0};
  return Enclose(content);
}

Bytes Unescape(ByteView escaped) {
  Bytes frame;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const bool is_pair = escaped[i] == kDle && i + 1 < escaped.size();
    frame.push_back(is_pair ? escaped[++i] & ~kEscapedBit : escaped[i]);
  }
  return frame;
}

}  // namespace

std::uint16_t NewScanChecksum(ByteView bytes) {
  std::uint16_t sum = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) sum += bytes[i] * (bytes.size() - i);
  return sum;
}

Bytes FrameWriter::Command(std::uint8_t number) {
  Bytes content = {sequence_++};
  if (number < std::size(kPayloads)) Append(content, AsBytes(kPayloads[number]));
  content.push_back((std::exchange(first_command_, false) ? kFirstControl : kControl) |
                    frame_counter_);
  AppendBigEndian(content, NewScanChecksum(content));
  return Enclose(content);
}

Bytes FrameWriter::Synchronisation() {
  const std::uint8_t previous = sequence_ > 0 ? sequence_ - 1 : 0;
  ++sequence_;
  return ShortFrame(previous, kSynchronise);
}

Bytes FrameWriter::Ack() const { return ShortFrame(AnsweredSequence(), kAck); }

Bytes FrameWriter::Abort() const { return ShortFrame(AnsweredSequence(), kAbort); }

void FrameWriter::AdvanceFrameCounter() {
  frame_counter_ = (frame_counter_ + 1) % kFrameCounterValues;
}

std::uint8_t FrameWriter::AnsweredSequence() const {
  return sequence_ > 1 ? sequence_ - 1 : sequence_;
}

std::optional<Bytes> FrameReader::Add(std::uint8_t byte) {
  if (byte == kStx || escaped_.size() == kLongestFrame) escaped_.clear();
  if (escaped_.empty() && byte != kStx) return std::nullopt;
  escaped_.push_back(byte);
  if (byte != kEtx) return std::nullopt;
  return Unescape(std::exchange(escaped_, {}));
}

EngineFrame ClassifyFrame(ByteView frame) {
  constexpr std::size_t kBodyOffset = 2;
  const std::string_view body = AsText(frame).substr(std::min(kBodyOffset, frame.size()));
  for (const auto& [start, kind] : kEngineFrames) {
    if (body.starts_with(start)) return kind;
  }
  return EngineFrame::kOther;
}

}  // namespace ov410::platform
