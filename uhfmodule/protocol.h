// What travels between the terminal and the KWAN-210: 8-byte frames to the module, and register
// responses and packets from it. Numbers are little-endian, and nothing has a checksum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/bytes.h"

namespace ov410::uhfmodule {

// Any 16-bit address is a register; these are the ones whose meaning the library relies on.
enum class Register : std::uint16_t {
  kVersion = 0x000,
  kPowerSaveMode = 0x200,
  kTarget = 0x30B,
  kBypassAddress = 0x400,
  kBypassValue = 0x401,
  kOemAddress = 0x500,
  kOemValue = 0x501,
  kPower = 0x706,
  kQ = 0x903,
  kMemoryBank = 0xA02,
  kWordPointer = 0xA03,
  kWordCount = 0xA04,
  kLockPayload = 0xA05,
  kAccessPassword = 0xA06,
  kKillPassword = 0xA07,
  kFirstDataWord = 0xA09,
  kTargetMode = 0xB60,
  kSlotNumber = 0xC01,
  kSlotEnable = 0xC02,
  kSlotPll = 0xC03,
  kChannelMode = 0xC08,
  kCommandRegister = 0xF000,
};

struct RegisterValue {
  Register address;
  std::uint32_t value;
};

// Writing one of these to the command register starts it.
enum class Command : std::uint32_t {
  kWriteOemRegister = 2,
  kReadOemRegister = 3,
  kReadBypassRegister = 5,
  kWriteBypassRegister = 6,
  kInventory = 15,
  kReadTag = 16,
  kWriteTag = 17,
  kLockTag = 18,
  kKillTag = 19,
  kPowerManagement = 20,
  kCarrierOn = 23,
  kCarrierOff = 24,
  kApplyTargetMode = 25,
};

// ---- Frames and register responses ----

inline constexpr std::size_t kFrameSize = 8;

enum class RegisterAccess : std::uint8_t { kRead = 0, kWrite = 1 };
enum class Control : std::uint8_t { kAbort = 1, kSoftReset = 2 };

Bytes RegisterFrame(RegisterAccess access, Register address, std::uint32_t value);
Bytes ControlFrame(Control code);

// The register's value, if the kFrameSize bytes are the response to a read of it.
std::optional<std::uint32_t> ParseRegisterResponse(ByteView response, Register address);

// ---- Packets ----

enum class PacketType : std::uint16_t {
  kCommandBegin = 0,
  kCommandEnd = 1,
  kInventory = 5,
  kAccess = 6,
  kBypassReply = 0x3005,
  kOemReply = 0x3007,
};

enum class AccessCommand : std::uint8_t { kRead = 0xC2, kWrite = 0xC3, kKill = 0xC4, kLock = 0xC5 };

inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::size_t kLongestPacket = 256;
inline constexpr std::size_t kLongestPacketData = 236;

enum class HeaderCheck : std::uint8_t {
  kAccepted,
  kIncomplete,  // Nothing is wrong with the bytes that have arrived.
  kBadVersion,
  kBadType,
  kBadReserved,
  kBadLength,
};

// Whether a packet begins at the start of `bytes`, of which there may be any number.
HeaderCheck CheckPacketHeader(ByteView bytes);

// The size of the whole packet that has this header.
std::size_t PacketSize(ByteView header);

// A whole packet. A field that lies past its end reads as 0.
class ModulePacket {
 public:
  explicit ModulePacket(ByteView bytes) : bytes_(bytes.begin(), bytes.end()) {}

  PacketType type() const { return PacketType{Field<std::uint16_t>(2)}; }
  std::uint8_t flags() const { return Field<std::uint8_t>(1); }

  // A bad CRC, a failed access, or for a command's beginning its "continue" mode.
  bool is_flagged() const { return flags() & 1; }

  // The module's clock.
  std::uint32_t milliseconds() const {
    return Field<std::uint32_t>(type() == PacketType::kCommandBegin ? 12 : 8);
  }

  // Of a command's beginning, and of its end.
  Command command() const { return Command{Field<std::uint32_t>(8)}; }
  std::uint32_t status() const { return Field<std::uint32_t>(12); }

  // Of an inventory packet.
  std::uint8_t narrow_band_rssi() const { return Field<std::uint8_t>(12); }
  std::uint8_t wide_band_rssi() const { return Field<std::uint8_t>(13); }
  std::uint16_t antenna_control() const { return Field<std::uint16_t>(14); }
  std::uint8_t trailing_byte() const { return Field<std::uint8_t>(16); }

  // Of an access packet.
  AccessCommand access_command() const { return AccessCommand{Field<std::uint8_t>(12)}; }
  std::uint8_t error_code() const { return Field<std::uint8_t>(13); }

  // Of both: the tag's PC word, EPC and CRC, or the words that were read.
  ByteView data() const;

  // Nothing unless this is a register reply that is long enough to hold its value.
  std::optional<std::uint32_t> register_value() const;

  bool operator==(const ModulePacket&) const = default;

 private:
  template <typename Number>
  std::optional<Number> FieldIfSent(std::size_t offset) const {
    if (offset + sizeof(Number) > bytes_.size()) return std::nullopt;
    return ReadLittleEndian<Number>(bytes_, offset);
  }

  template <typename Number>
  Number Field(std::size_t offset) const {
    return FieldIfSent<Number>(offset).value_or(0);
  }

  Bytes bytes_;
};

}  // namespace ov410::uhfmodule
