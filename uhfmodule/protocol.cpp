#include "uhfmodule/protocol.h"

namespace ov410::uhfmodule {
namespace {

constexpr std::uint8_t kControlMark = 0x40;
constexpr std::uint8_t kPacketVersion = 1;
constexpr std::size_t kWordSize = 4;
constexpr std::size_t kDataOffset = kLongestPacket - kLongestPacketData;

PacketType TypeOf(ByteView header) {
  return PacketType{ReadLittleEndian<std::uint16_t>(header, 2)};
}

bool IsKnown(PacketType type) {
  switch (type) {
    case PacketType::kCommandBegin:
    case PacketType::kCommandEnd:
    case PacketType::kInventory:
    case PacketType::kAccess:
    case PacketType::kBypassReply:
    case PacketType::kOemReply:
      return true;
  }
  return false;
}

HeaderCheck CheckFields(ByteView bytes) {
  if (!bytes.empty() && bytes[0] != kPacketVersion) return HeaderCheck::kBadVersion;
  if (bytes.size() >= kWordSize && !IsKnown(TypeOf(bytes))) return HeaderCheck::kBadType;
  if (bytes.size() < kHeaderSize) return HeaderCheck::kIncomplete;
  if (bytes[6] != 0 && bytes[7] != 0) return HeaderCheck::kBadReserved;
  return PacketSize(bytes) <= kLongestPacket ? HeaderCheck::kAccepted : HeaderCheck::kBadLength;
}

}  // namespace

Bytes RegisterFrame(RegisterAccess access, Register address, std::uint32_t value) {
  Bytes frame = {static_cast<std::uint8_t>(access), 0};
  AppendLittleEndian(frame, static_cast<std::uint16_t>(address));
  AppendLittleEndian(frame, value);
  return frame;
}

Bytes ControlFrame(Control code) {
  return {kControlMark, static_cast<std::uint8_t>(code), 0, 0, 0, 0, 0, 0};
}

std::optional<std::uint32_t> ParseRegisterResponse(ByteView response, Register address) {
  if (ReadLittleEndian<std::uint16_t>(response, 0) != 0 ||
      Register{ReadLittleEndian<std::uint16_t>(response, 2)} != address) {
    return std::nullopt;
  }
  return ReadLittleEndian<std::uint32_t>(response, 4);
}

HeaderCheck CheckPacketHeader(ByteView bytes) {
  const HeaderCheck check = CheckFields(bytes);
  if (check != HeaderCheck::kAccepted || bytes[6] == 0) return check;

  // Noise that ends in 01 and any byte makes, with the start of the packet behind it, the header of
  // a command's end, which would swallow that packet. The packet's length then shows in a reserved
  // byte and its type in the length. A real end is two words long, and no packet has type 2.
  switch (CheckFields(bytes.subspan(2))) {
    case HeaderCheck::kAccepted:
      return HeaderCheck::kBadLength;
    case HeaderCheck::kIncomplete:
      return HeaderCheck::kIncomplete;
    default:
      return HeaderCheck::kAccepted;
  }
}

std::size_t PacketSize(ByteView header) {
  return kHeaderSize + kWordSize * ReadLittleEndian<std::uint16_t>(header, 4);
}

ByteView ModulePacket::data() const {
  const std::size_t fill_bytes = flags() >> 6;
  if (bytes_.size() < kDataOffset + fill_bytes) return {};
  return ByteView(bytes_).subspan(kDataOffset, bytes_.size() - kDataOffset - fill_bytes);
}

std::optional<std::uint32_t> ModulePacket::register_value() const {
  if (type() == PacketType::kBypassReply) return FieldIfSent<std::uint16_t>(10);
  if (type() == PacketType::kOemReply) return FieldIfSent<std::uint32_t>(12);
  return std::nullopt;
}

}  // namespace ov410::uhfmodule
