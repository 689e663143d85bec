#include "uhfmodule/tag_access.h"

#include <ov410/kwan210lib.h>

#include <algorithm>
#include <string>

#include "common/hex.h"
#include "common/text.h"

namespace ov410::uhfmodule {
namespace {

constexpr std::uint32_t kWordSize = 2;
constexpr std::size_t kChunkSize = 30;  // The module has 15 registers for data words.

static_assert(KW_MAX_READ_SIZE == kLongestPacketData);

// As many of the bytes as an entry of the log can show, each followed by a blank.
std::string DataText(const std::uint8_t* data, int count) {
  constexpr std::size_t kMostShown = DebugLog::kLongestEntry / 3;
  if (!data || count <= 0) return {};
  return ToHex({data, std::min<std::size_t>(count, kMostShown)}, " ") + ' ';
}

}  // namespace

bool TagAccess::ReadTagMemory(int position, int count, std::uint8_t* buffer) {
  log_.Log(Format("[ReadTagMemory(Pos:%d, Size:%d]:", position, count));
  if (!buffer || count < 0 || count > KW_MAX_READ_SIZE) return log_.LogOutcome(false);

  const bool read = OnSingleTag([&] {
    if (!link_.WriteRegisters({{Register::kWordPointer, position / kWordSize},
                               {Register::kWordCount, (count + 1) / kWordSize}})) {
      return false;
    }
    const auto reply = Run(Command::kReadTag, AccessCommand::kRead, tries_.read, count);
    if (reply) std::ranges::copy(reply->data().first(count), buffer);
    return reply.has_value();
  });
  log_.Log(read ? "OK - " + DataText(buffer, count) + '\n' : "Fail\n");
  return read;
}

bool TagAccess::WriteTagMemory(int position, int count, const std::uint8_t* data) {
  if (log_.LogsCommands()) {
    log_.Log(Format("[WriteTagMemory(Pos:%d, Size:%d, Data:%s]:", position, count,
                    DataText(data, count).c_str()));
  }
  if (!data || position < 0 || count <= 0 || count > KW_MAX_WRITE_SIZE || count % kWordSize != 0) {
    return log_.LogOutcome(false);
  }

  const Bytes bytes(data, data + count);  // A callback may reuse the caller's buffer meanwhile.
  const bool written = OnSingleTag([&] {
    for (std::size_t offset = 0; offset < bytes.size(); offset += kChunkSize) {
      const std::size_t size = std::min(kChunkSize, bytes.size() - offset);
      if (!WriteChunk(position + offset, ByteView(bytes).subspan(offset, size))) return false;
    }
    return true;
  });
  if (written) log_.LogOutcome(true);
  return written;
}

bool TagAccess::WriteChunk(std::uint32_t position, ByteView bytes) {
  const std::uint32_t words = bytes.size() / kWordSize;
  if (!link_.WriteRegisters(
          {{Register::kWordCount, words}, {Register::kWordPointer, position / kWordSize}})) {
    return false;
  }
  for (std::uint32_t i = 0; i < words; ++i) {
    const auto address = static_cast<Register>(static_cast<unsigned>(Register::kFirstDataWord) + i);
    const auto word = ReadBigEndian<std::uint16_t>(bytes, i * kWordSize);
    if (!link_.WriteRegister(address, i << 16 | word)) return false;
  }
  return Run(Command::kWriteTag, AccessCommand::kWrite, tries_.write).has_value();
}

bool TagAccess::LockTag(std::uint32_t payload, std::uint32_t access_password) {
  log_.Log(Format("[LockTag(Payload:0x%08X)]:", payload));
  return log_.LogOutcome(OnSingleTag([&] {
    const bool locked = link_.WriteRegisters({{Register::kAccessPassword, access_password},
                                              {Register::kLockPayload, payload}}) &&
                        Run(Command::kLockTag, AccessCommand::kLock, 1);
    link_.WriteRegister(Register::kAccessPassword, 0);
    return locked;
  }));
}

bool TagAccess::KillTag(std::uint32_t access_password, std::uint32_t kill_password) {
  log_.Log("[KillTag]:");
  return log_.LogOutcome(OnSingleTag([&] {
    const bool killed = link_.WriteRegisters({{Register::kAccessPassword, access_password},
                                              {Register::kKillPassword, kill_password}}) &&
                        Run(Command::kKillTag, AccessCommand::kKill, 1);
    link_.WriteRegister(Register::kAccessPassword, 0);
    link_.WriteRegister(Register::kKillPassword, 0);
    return killed;
  }));
}

bool TagAccess::OnSingleTag(const std::function<bool()>& operation) {
  const ModuleLink::Claim claim(link_);
  if (!claim) return false;
  const auto saved = link_.ReadRegister(Register::kQ);
  link_.WriteRegister(Register::kQ, 0);
  const bool succeeded = operation();
  link_.WriteRegister(Register::kQ, saved.value_or(settings_.q_register()));
  return succeeded;
}

std::optional<ModulePacket> TagAccess::Run(Command command, AccessCommand reply_kind, int tries,
                                           std::size_t data_size) {
  for (int i = 0; i < tries && link_.StartCommand(command); ++i) {
    auto reply = link_.WaitCommandEnd();
    if (reply && reply->type() == PacketType::kAccess && reply->access_command() == reply_kind &&
        reply->data().size() >= data_size) {
      return reply;
    }
  }
  return std::nullopt;
}

}  // namespace ov410::uhfmodule
