#include "common/host_packets.h"

#include <cstddef>

namespace ov410 {
namespace {

using Content = decltype(HostPacket::content);

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kWordSize = 4;
constexpr std::size_t kCommandPacketSize = 16;
constexpr std::size_t kFixedPartSize = 20;  // Of all other packets that are read.
constexpr std::size_t kAlarmDataSize = 8;

enum Flag { kFailed = 0, kTagError = 1, kTimedOut = 2, kCrcError = 3, kInterim = 4 };

bool Has(ByteView packet, Flag flag) { return packet[1] >> flag & 1; }

// The number of bytes that only fill up the packet's last word.
std::size_t PaddingOf(ByteView packet) { return packet[1] >> 6; }

std::uint32_t WordAt(ByteView packet, std::size_t offset) {
  return ReadLittleEndian<std::uint32_t>(packet, offset);
}

// What follows the fixed part; nothing if the packet has no room for that part and its padding.
std::optional<ByteView> DataOf(ByteView packet) {
  if (packet.size() < kFixedPartSize + PaddingOf(packet)) return std::nullopt;
  return packet.first(packet.size() - PaddingOf(packet)).subspan(kFixedPartSize);
}

Content DecodeInventory(ByteView packet) {
  constexpr std::uint8_t kReadingOfGain[] = {240, 180, 120, 120};
  const auto data = DataOf(packet);
  if (!data) return {};
  return InventoryPacket{.crc_error = Has(packet, kFailed),
                         .narrow_band_reading = packet[13],
                         .wide_band_reading = kReadingOfGain[packet[14] >> 4 & 0b11],
                         .tag_data = *data};
}

Content DecodeTagAccess(ByteView packet) {
  const auto data = DataOf(packet);
  if (!data) return {};
  std::optional<std::uint32_t> mac_error;
  if (!data->empty()) {
    mac_error = WordAt(packet, kFixedPartSize) & (UINT32_MAX >> 8 * PaddingOf(packet));
  }
  return TagAccessPacket{.failed = Has(packet, kFailed),
                         .tag_error = Has(packet, kTagError),
                         .timed_out = Has(packet, kTimedOut),
                         .crc_error = Has(packet, kCrcError),
                         .interim = Has(packet, kInterim),
                         .command = packet[12],
                         .tag_error_code = packet[13],
                         .mac_error = mac_error,
                         .data = *data};
}

Content Decode(std::uint16_t type, ByteView packet) {
  switch (type) {
    case CommandBeginPacket::kType:
      if (packet.size() < kCommandPacketSize) return {};
      return CommandBeginPacket{.command = WordAt(packet, 8), .time = WordAt(packet, 12)};
    case CommandEndPacket::kType:
      if (packet.size() < kCommandPacketSize) return {};
      return CommandEndPacket{.time = WordAt(packet, 8), .status = WordAt(packet, 12)};
    case InventoryPacket::kType:
      return DecodeInventory(packet);
    case TagAccessPacket::kType:
      return DecodeTagAccess(packet);
    case CarrierPacket::kType:
      if (packet.size() < kFixedPartSize) return {};
      return CarrierPacket{};
    case EasAlarmPacket::kType:
      if (packet.size() < kFixedPartSize) return {};
      return EasAlarmPacket{Has(packet, kFailed), packet.subspan(12, kAlarmDataSize)};
    default:
      return {};
  }
}

}  // namespace

std::optional<HostPacket> TakeHostPacket(ByteView& buffer) {
  if (buffer.size() < kHeaderSize) return std::nullopt;
  const std::size_t size = kHeaderSize + kWordSize * ReadLittleEndian<std::uint16_t>(buffer, 4);
  if (buffer.size() < size) return std::nullopt;

  const ByteView packet = buffer.first(size);
  buffer = buffer.subspan(size);
  const auto type = ReadLittleEndian<std::uint16_t>(packet, 2);
  return HostPacket{type, Decode(type, packet)};
}

}  // namespace ov410
