#include "uhfradio/packet_parser.h"

#include <algorithm>
#include <cstddef>

#include "uhfradio/host_errors.h"

namespace ov410::uhfradio {
namespace {

constexpr std::uint32_t kHarmlessStatus = 0x310;

constexpr std::size_t kPcSize = 2;
constexpr std::size_t kCrcSize = 2;
constexpr std::size_t kMaxTagDataSize = 256;

// The commands in tag access packets. Those of the chips have the codes 0x22 to 0x31.
constexpr std::uint8_t kFirstChipCommand = 0x22;
constexpr std::uint8_t kEasAlarmCommand = 0x25;
constexpr std::uint8_t kSystemInformation = 0x2A;
constexpr std::uint8_t kBpRead = 0x2D;
constexpr std::uint8_t kLbRead = 0x2F;
constexpr std::uint8_t kLastChipCommand = 0x31;
constexpr std::uint8_t kPasswordExchange = 0xC6;

std::optional<RadioEvent::Kind> EventOfCommand(std::uint8_t command) {
  switch (command) {
    case TagAccessPacket::kRead:
    case kSystemInformation:
    case kLbRead:
      return RadioEvent::kDataRead;
    case kBpRead:
      return RadioEvent::kSilentAnswer;
    case TagAccessPacket::kWrite:
    case TagAccessPacket::kKill:
    case TagAccessPacket::kLock:
    case kPasswordExchange:
      return RadioEvent::kCommandDone;
    case kEasAlarmCommand:
      return std::nullopt;
    default:
      if (command < kFirstChipCommand || command > kLastChipCommand) return std::nullopt;
      return RadioEvent::kCommandDone;
  }
}

}  // namespace

void PacketParser::Parse(ByteView buffer) {
  while (const auto packet = TakeHostPacket(buffer)) {
    std::visit([this](const auto& content) { Read(content); }, packet->content);
  }
}

void PacketParser::Read(const CommandBeginPacket& packet) {
  round_.begin_time = packet.time;
  command_ = packet.command;
}

void PacketParser::Read(const CommandEndPacket& packet) {
  round_.end_time = packet.time;
  if (packet.status != 0 && packet.status != kHarmlessStatus) Fail(CommandErrorText(packet.status));
}

void PacketParser::Read(const InventoryPacket& packet) {
  const std::size_t size = std::min(packet.tag_data.size(), kMaxTagDataSize);
  if (packet.crc_error || size < kPcSize + kCrcSize) return;

  const ByteView tag = packet.tag_data.first(size - kCrcSize);
  round_.tag.assign(tag.begin(), tag.end());
  const bool in_inventory = command_ == CommandBeginPacket::kInventoryCommand;
  handler_({in_inventory ? RadioEvent::kTagFound : RadioEvent::kTagAddressed, tag,
            packet.narrow_band_reading, packet.wide_band_reading});
}

void PacketParser::Read(const TagAccessPacket& packet) {
  if (packet.failed) return ReadFailure(packet);
  if (!packet.interim) {
    round_.access_seen = true;
    round_.error_text.clear();
    failed_ = false;
  }
  if (const auto kind = EventOfCommand(packet.command)) handler_({*kind, packet.data});
}

void PacketParser::Read(const CarrierPacket&) { handler_({RadioEvent::kCarrierSwitched}); }

void PacketParser::Read(const EasAlarmPacket& packet) {
  if (!packet.failed) handler_({RadioEvent::kAlarm, packet.alarm_data});
}

void PacketParser::ReadFailure(const TagAccessPacket& packet) {
  if (packet.tag_error) {
    Fail(TagErrorText(packet.tag_error_code));
    refused_ = true;
  } else if (packet.timed_out || packet.crc_error) {
    NoteSetback(std::string(packet.timed_out ? kNoAnswerText : kBadCrcText));
  } else if (packet.mac_error && IsBadPassword(*packet.mac_error)) {
    Fail(MacErrorText(*packet.mac_error));
  } else if (packet.mac_error) {
    NoteSetback(MacErrorText(*packet.mac_error));
  }
}

void PacketParser::Fail(std::string text) {
  round_.error_text = std::move(text);
  failed_ = true;
}

// The radio may still get over such an error, and it must not hide a worse one.
void PacketParser::NoteSetback(std::string text) {
  if (!failed_) round_.error_text = std::move(text);
}

}  // namespace ov410::uhfradio
