#include "uhfmodule/raw_registers.h"

#include <ov410/kwan210lib.h>

namespace ov410::uhfmodule {
namespace {

// A set of registers that is reached through two direct ones and a command.
struct IndirectSet {
  Register address;
  Register value;
  Command read;
  Command write;
  PacketType reply;
};

constexpr IndirectSet kBypassSet = {Register::kBypassAddress, Register::kBypassValue,
                                    Command::kReadBypassRegister, Command::kWriteBypassRegister,
                                    PacketType::kBypassReply};
constexpr IndirectSet kOemSet = {Register::kOemAddress, Register::kOemValue,
                                 Command::kReadOemRegister, Command::kWriteOemRegister,
                                 PacketType::kOemReply};

const IndirectSet& SetOf(int type) { return type == KW_REGISTER_OEM ? kOemSet : kBypassSet; }

}  // namespace

std::optional<std::uint32_t> ReadRawRegister(ModuleLink& link, int type, std::uint16_t address) {
  if (type == KW_REGISTER_DIRECT) return link.ReadRegister(Register{address});
  if (type != KW_REGISTER_BYPASS && type != KW_REGISTER_OEM) return std::nullopt;

  const IndirectSet& set = SetOf(type);
  const ModuleLink::Claim claim(link);
  if (!claim || !link.WriteRegister(set.address, address) || !link.StartCommand(set.read)) {
    return std::nullopt;
  }
  const auto reply = link.WaitCommandEnd();
  return reply && reply->type() == set.reply ? reply->register_value() : std::nullopt;
}

bool WriteRawRegister(ModuleLink& link, int type, std::uint16_t address, std::uint32_t value) {
  if (type == KW_REGISTER_DIRECT) return link.WriteRegister(Register{address}, value);

  const IndirectSet& set = SetOf(type);
  if (!link.WriteRegisters({{set.address, address}, {set.value, value}}) ||
      !link.StartCommand(set.write)) {
    return false;
  }
  link.WaitCommandEnd();
  return true;
}

}  // namespace ov410::uhfmodule
