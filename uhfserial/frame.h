// The frames of the serial UHF module, which are the same in both directions:
//
//     7E | L | payload | XOR of the payload | 7D
//
// L is the payload's length plus 1, and the payload's first byte is its class. The classes A0 to A5
// carry long data: each step from A0 adds 255 bytes to the length. Nothing is escaped.
#pragma once

#include <cstddef>
#include <cstdint>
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

// Collects frames from the module's bytes.
//
// A frame ends at the next 7D, whatever its length byte says, so a damaged one costs only itself;
// and zero bytes are idle noise. Neither holds for the length byte and the check byte, which can
// have any value.
class FrameCollector {
 public:
  // What has not ended by then is dropped, and so is all that follows up to the next frame's start.
  static constexpr std::size_t kCapacity = 8192;

  // Gives the frame that this byte ends, sound or not.
  std::optional<Bytes> Add(std::uint8_t byte);

  void Reset() { frame_.clear(); }

 private:
  bool IsLengthOrCheck(std::uint8_t next) const;

  Bytes frame_;
  bool overflowed_ = false;  // The bytes are the tail of a dropped frame until the next start.
};

}  // namespace ov410::uhfserial
