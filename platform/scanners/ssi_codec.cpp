#include "platform/scanners/ssi_codec.h"

#include <numeric>
#include <utility>

#include "common/text.h"
#include "platform/scanners/symbologies.h"

namespace ov410::platform {
namespace {

// Offsets in a packet.
constexpr std::size_t kLength = 0;
constexpr std::size_t kOpcode = 1;
constexpr std::size_t kSource = 2;
constexpr std::size_t kCodeType = 4;
constexpr std::size_t kCodeId = 5;
constexpr std::size_t kDecodeData = 6;

constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kChecksumSize = 2;

constexpr std::uint8_t kFromEngine = 0;
constexpr std::uint8_t kFromHost = 4;
constexpr std::uint8_t kHostStatus = 0x08;
constexpr std::uint8_t kNoBeep = 0xFF;

// The least length of a packet with that opcode; nothing if the engine sends none such.
std::optional<std::size_t> ShortestLength(std::uint8_t opcode) {
  switch (static_cast<SsiOpcode>(opcode)) {
    case SsiOpcode::kCmdAck:
    case SsiOpcode::kCmdNak:  // A refusal stays one when its cause is missing.
    case SsiOpcode::kReplyRevision:
    case SsiOpcode::kEvent:
      return kHeaderSize;
    case SsiOpcode::kParamSend:
      return kHeaderSize + sizeof kNoBeep;
    case SsiOpcode::kDecodeData:
      return kDecodeData;
    default:
      return std::nullopt;
  }
}

bool IsUsable(ByteView packet) {
  const auto shortest = ShortestLength(packet[kOpcode]);
  return shortest && packet[kLength] >= *shortest &&
         packet.size() <= SsiPacketReader::kLongestPacket;
}

}  // namespace

std::uint16_t SsiChecksum(ByteView bytes) {
  return static_cast<std::uint16_t>(-std::accumulate(bytes.begin(), bytes.end(), 0));
}

Bytes BuildSsiPacket(SsiOpcode opcode, ByteView data) {
  Bytes packet = {static_cast<std::uint8_t>(kHeaderSize + data.size()),
                  static_cast<std::uint8_t>(opcode), kFromHost, kHostStatus};
  Append(packet, data);
  AppendBigEndian(packet, SsiChecksum(packet));
  return packet;
}

Bytes BuildSsiParamSend(ByteView settings) {
  Bytes data = {kNoBeep};
  Append(data, settings);
  return BuildSsiPacket(SsiOpcode::kParamSend, data);
}

SsiOpcode SsiPacket::opcode() const { return static_cast<SsiOpcode>(bytes[kOpcode]); }

SsiDecodeEntry SsiDecodeEntry::Of(const SsiPacket& packet) {
  const Bytes& bytes = packet.bytes;
  return {bytes[kCodeType], bytes[kCodeId],
          Bytes(bytes.begin() + kDecodeData, bytes.end() - kChecksumSize)};
}

std::string_view SsiDecodeEntry::AnsiText() const {
  return TextAt(AsText(data).data(), data.size());
}

Barcode SsiDecodeEntry::ToBarcode() const {
  return {.text = ToWide(AnsiText()),
          .name = WideString(SsiCodeTypeName(code_type)),
          .letter = code_id == 0 ? TEXT("") : ToWide(AsText({&code_id, 1}))};
}

std::optional<SsiPacket> SsiPacketReader::Next() {
  while (receive_queue_.UsedCount() >= kHeaderSize) {
    in_step_ = IsAtPacket();
    if (!in_step_) {
      receive_queue_.Read(1);
      continue;
    }
    const std::size_t size = receive_queue_.Peek(kLength) + kChecksumSize;
    if (receive_queue_.UsedCount() < size) break;
    Bytes packet = receive_queue_.Read(size);
    if (IsUsable(packet)) return SsiPacket{std::move(packet)};
  }
  return std::nullopt;
}

bool SsiPacketReader::IsAtPacket() const {
  if (receive_queue_.Peek(kLength) < kHeaderSize) return false;
  const bool known_opcode = ShortestLength(receive_queue_.Peek(kOpcode)).has_value();
  const bool from_engine = receive_queue_.Peek(kSource) == kFromEngine;
  return in_step_ ? known_opcode || from_engine : known_opcode && from_engine;
}

}  // namespace ov410::platform
