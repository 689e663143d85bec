// The frames of the serial UHF module, which are the same in both directions:
//
//     7E | L | payload | XOR of the payload | 7D
//
// L is the payload's length plus 1, and the payload's first byte is its class. The classes A0 to A5
// carry long data: each step from A0 adds 255 bytes to the length. Nothing is escaped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "common/bytes.h"

namespace ov410::uhfserial {

// Sent bare, outside any frame.
inline constexpr std::uint8_t kWakeByte[] = {0x00};  // Answered with the ping reply.
inline constexpr std::uint8_t kStopByte[] = {'#'};   // Ends a running read.

inline constexpr std::uint8_t kPingReply[] = {0x7E, 0x02, 0x90, 0x90, 0x7D};

inline constexpr std::size_t kClassOffset = 2;
inline constexpr std::size_t kMaxHostPayload = 254;

constexpr bool IsLongDataClass(std::uint8_t byte) { return byte >= 0xA0 && byte <= 0xA5; }

// The payload must have at most kMaxHostPayload bytes.
Bytes EncodeFrame(ByteView payload);

// The payload, if the frame has its start byte, as many bytes as it announces, and their check.
std::optional<ByteView> CheckedPayload(ByteView frame);

// The longest frame that a length byte can announce: class A5 with a length byte of 255.
inline constexpr std::size_t kLongestFrame = 1533;

// Collects frames from the module's bytes, which may be split or joined anywhere, and may have lost
// some on the way.
//
// A frame's length byte says where its end must be. Where the byte there is not 7D, the frame has
// lost bytes and is dropped, and the next one begins at its first 7E after the start. A frame that
// ends, with a sound check, within the one being collected also shows that one to have lost its
// end: so a frame cut right after its start costs no more than itself either. Zero bytes are idle
// noise, except where a length or check byte may be zero. Bytes before a 7E are dropped.
class FrameCollector {
 public:
  void Add(std::uint8_t byte);

  // The oldest frame that has come whole to its end, sound or not.
  std::optional<Bytes> Next();

  // Forgets the frame that has begun, and those that have ended.
  void Reset();

 private:
  void Take(std::uint8_t byte);
  std::optional<Bytes> FrameEndingInside() const;

  Bytes frame_;  // Begun with 7E, and not ended.
  std::deque<Bytes> ended_;
  std::deque<std::uint8_t> replayed_;  // Those after a dropped frame's start, taken again.
};

}  // namespace ov410::uhfserial
