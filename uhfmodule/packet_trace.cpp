#include "uhfmodule/packet_trace.h"

#include "common/hex.h"
#include "common/text.h"

namespace ov410::uhfmodule {
namespace {

const char* NameOf(Command command) {
  switch (command) {
    case Command::kInventory:
      return "Inventory";
    case Command::kReadTag:
      return "Read";
    case Command::kWriteTag:
      return "Write";
    case Command::kLockTag:
      return "Lock";
    case Command::kKillTag:
      return "Kill";
    default:
      return "Other";
  }
}

const char* NameOf(AccessCommand command) {
  switch (command) {
    case AccessCommand::kRead:
      return "Read";
    case AccessCommand::kWrite:
      return "Write";
    case AccessCommand::kKill:
      return "Kill";
    case AccessCommand::kLock:
      return "Lock";
  }
  return "Other";
}

int AntennaDecibels(std::uint16_t control) {
  constexpr int kByBits3And4[] = {24, 18, 12, 0};  // The last has no meaning.
  return kByBits3And4[control >> 3 & 3];
}

std::string Clock(const ModulePacket& packet) {
  return Format("[ms_ctr:%7d]", static_cast<int>(packet.milliseconds()));
}

std::string CmdBeginTrace(const ModulePacket& packet) {
  return Format("[%s][Cmd-Begin][%s]%s", packet.is_flagged() ? "Continue" : "Non-Continue",
                NameOf(packet.command()), Clock(packet).c_str());
}

std::string CmdEndTrace(const ModulePacket& packet) {
  return Format("[][Cmd-End]%s[%s:0x%04X]", Clock(packet).c_str(),
                packet.status() != 0 ? "Error" : "Success", packet.status());
}

std::string InventoryTrace(const ModulePacket& packet) {
  constexpr double kDbmPerRssiStep = 0.8;
  return Format("[%s][Inventory]%s[n_rssi:%3.1fdBm][w_rssi:%3.1fdBm][ant_ctrl:%ddB][Tag:%s]",
                packet.is_flagged() ? "CRC Err" : "CRC OK!", Clock(packet).c_str(),
                packet.narrow_band_rssi() * kDbmPerRssiStep,
                packet.wide_band_rssi() * kDbmPerRssiStep,
                AntennaDecibels(packet.antenna_control()), ToHex(packet.data(), "-").c_str());
}

std::string AccessTrace(const ModulePacket& packet) {
  return Format("[%s][Access]%s[cmd:%s][err_code:%02X][data:%s]",
                packet.is_flagged() ? "Err" : "OK!", Clock(packet).c_str(),
                NameOf(packet.access_command()), packet.error_code(),
                ToHex(packet.data(), "-").c_str());
}

}  // namespace

std::string PacketTrace(const ModulePacket& packet) {
  switch (packet.type()) {
    case PacketType::kCommandBegin:
      return CmdBeginTrace(packet);
    case PacketType::kCommandEnd:
      return CmdEndTrace(packet);
    case PacketType::kInventory:
      return InventoryTrace(packet);
    case PacketType::kAccess:
      return AccessTrace(packet);
    default:
      return "[][Other]";
  }
}

std::string_view HeaderFaultLine(HeaderCheck fault) {
  switch (fault) {
    case HeaderCheck::kBadVersion:
      return "Header Error\n";
    case HeaderCheck::kBadType:
      return "nPacketType Error\n";
    case HeaderCheck::kBadReserved:
      return "Reserved Error\n";
    default:
      return {};
  }
}

}  // namespace ov410::uhfmodule
