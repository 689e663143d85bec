// SSI, the simple serial interface of scan engines. A packet is
//
//   length, opcode, source, status, data..., checksum high, checksum low
//
// where the length counts all but the checksum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/bytes.h"
#include "platform/scanners/barcode.h"
#include "platform/scanners/byte_queue.h"

namespace ov410::platform {

enum class SsiOpcode : std::uint8_t {
  kReplyRevision = 0xA4,
  kParamSend = 0xC6,
  kParamRequest = 0xC7,
  kCmdAck = 0xD0,
  kCmdNak = 0xD1,
  kSleep = 0xEB,
  kDecodeData = 0xF3,
  kEvent = 0xF6,
};

// Wakes the engine. It goes out by itself, with no packet around it.
inline constexpr std::uint8_t kSsiWakeup[] = {0x00};

// The two's complement of the sum.
std::uint16_t SsiChecksum(ByteView bytes);

Bytes BuildSsiPacket(SsiOpcode opcode, ByteView data = {});

// `settings` are pairs of a parameter's number and its value.
Bytes BuildSsiParamSend(ByteView settings);

// A packet of the engine, long enough for its opcode. Its checksum has not been verified.
struct SsiPacket {
  SsiOpcode opcode() const;

  bool operator==(const SsiPacket&) const = default;

  Bytes bytes;
};

// What a DECODE_DATA packet holds. All zeros stand for no barcode.
struct SsiDecodeEntry {
  static SsiDecodeEntry Of(const SsiPacket& packet);

  // The data up to its first zero byte.
  std::string_view AnsiText() const;
  Barcode ToBarcode() const;

  std::uint8_t code_type = 0;
  std::uint8_t code_id = 0;
  Bytes data;
};

// Collects SSI packets from a stream that may split or join them anywhere.
//
// A packet with an unknown opcode, or too short or too long, is dropped. Nothing marks the start of
// a packet, so after bytes that cannot be one, all are skipped up to a header that is surely one.
class SsiPacketReader {
 public:
  static constexpr std::size_t kLongestPacket = 256;

  void Append(ByteView bytes) { receive_queue_.Write(bytes); }

  // The oldest complete packet, or nothing while its last byte is still on the way.
  std::optional<SsiPacket> Next();

 private:
  bool IsAtPacket() const;

  ByteQueue receive_queue_;
  bool in_step_ = true;
};

}  // namespace ov410::platform
