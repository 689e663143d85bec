// The packets in which a UHF host library hands over what its radio reports.
//
// Each has a header of 8 bytes: version, flags, type (16 bits), the number of 32-bit words after
// the header (16 bits), and two reserved bytes. All numbers are little-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "common/bytes.h"

namespace ov410 {

struct CommandBeginPacket {
  static constexpr std::uint16_t kType = 0x0000;
  static constexpr std::uint8_t kInventoryCommand = 0x0F;

  std::uint32_t command;
  std::uint32_t time;  // The radio's count of milliseconds.
};

struct CommandEndPacket {
  static constexpr std::uint16_t kType = 0x0001;

  std::uint32_t time;
  std::uint32_t status;
};

// A tag that an inventory found, or that another command is about to address.
struct InventoryPacket {
  static constexpr std::uint16_t kType = 0x0005;

  bool crc_error;
  std::uint8_t narrow_band_reading;
  std::uint8_t wide_band_reading;
  ByteView tag_data;  // Of a Gen2 tag: PC word, EPC and CRC-16.
};

// How a command to a tag went.
struct TagAccessPacket {
  static constexpr std::uint16_t kType = 0x0006;
  static constexpr std::uint8_t kRead = 0xC2;
  static constexpr std::uint8_t kWrite = 0xC3;
  static constexpr std::uint8_t kKill = 0xC4;
  static constexpr std::uint8_t kLock = 0xC5;

  // With `failed`, the first of the three reasons that is set holds; with none, `mac_error` does.
  bool failed;
  bool tag_error;
  bool timed_out;
  bool crc_error;
  bool interim;  // It does not count as the access itself.
  std::uint8_t command;
  std::uint8_t tag_error_code;
  std::optional<std::uint32_t> mac_error;  // Nothing if the packet ends before it.
  ByteView data;
};

// The carrier went on or off.
struct CarrierPacket {
  static constexpr std::uint16_t kType = 0x000C;
};

struct EasAlarmPacket {
  static constexpr std::uint16_t kType = 0x4000;

  bool failed;
  ByteView alarm_data;
};

struct HostPacket {
  std::uint16_t type;

  // Empty for any other type, and for a packet that is too short for its fields.
  std::variant<std::monostate, CommandBeginPacket, CommandEndPacket, InventoryPacket,
               TagAccessPacket, CarrierPacket, EasAlarmPacket>
      content;
};

// Takes the first packet off `buffer`, into which its views point. Gives nothing, and leaves the
// buffer as it is, when that is empty or ends inside the packet.
std::optional<HostPacket> TakeHostPacket(ByteView& buffer);

}  // namespace ov410
