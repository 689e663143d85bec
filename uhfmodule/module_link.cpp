#include "uhfmodule/module_link.h"

#include <algorithm>
#include <span>
#include <variant>

#include "common/message_pump.h"
#include "common/stopwatch.h"
#include "common/text.h"
#include "uhfmodule/packet_trace.h"

namespace ov410::uhfmodule {
namespace {

// In milliseconds.
constexpr DWORD kPauseAfterFrame = 1;
constexpr DWORD kPollInterval = 1;
constexpr DWORD kLongestPump = 10;
constexpr DWORD kLongestDrain = 1000;
constexpr DWORD kAnswerTimeout = 2000;
// The module sends each packet without a pause, so once the line has been silent for this long
// the start of one is all that will come of it.
constexpr DWORD kEndOfTransmission = 1000;

}  // namespace

bool ModuleLink::WriteRegister(Register address, std::uint32_t value) {
  return SendFrame(RegisterAccess::kWrite, address, value);
}

bool ModuleLink::WriteRegisters(std::initializer_list<RegisterValue> values) {
  return std::ranges::all_of(
      values, [this](RegisterValue next) { return WriteRegister(next.address, next.value); });
}

bool ModuleLink::StartCommand(Command command) {
  return WriteRegister(Register::kCommandRegister, static_cast<std::uint32_t>(command));
}

bool ModuleLink::SendControl(Control code) { return port_.Write(ControlFrame(code)); }

bool ModuleLink::SendFrame(RegisterAccess access, Register address, std::uint32_t value) {
  DiscardInput();
  if (!port_.Write(RegisterFrame(access, address, value))) return false;
  Sleep(kPauseAfterFrame);
  return true;
}

void ModuleLink::DiscardInput() {
  bool discarded = port_.PurgeReceive();

  // An answer that came too late for its wait may be arriving right now.
  const Stopwatch stopwatch;
  while (!answered_ && stopwatch.Elapsed() < kLongestDrain && !port_.Read(input_).empty()) {
    discarded = true;
  }

  // Joined to later bytes, the start of a packet that has lost its middle would be a false one.
  if (discarded) reader_.DropIncomplete();
}

std::optional<std::uint32_t> ModuleLink::ReadRegister(Register address) {
  if (!SendFrame(RegisterAccess::kRead, address, 0)) return std::nullopt;
  answered_ = false;

  std::array<std::uint8_t, kFrameSize> response;
  std::size_t size = 0;
  for (const Stopwatch stopwatch;; Sleep(kPollInterval)) {
    size += port_.Read(std::span(response).subspan(size)).size();
    if (size == response.size() || stopwatch.Elapsed() >= kAnswerTimeout) break;
  }

  answered_ = size == response.size();
  const auto value = answered_ ? ParseRegisterResponse(response, address) : std::nullopt;
  if (!value && size > 0) reader_.DropIncomplete();  // The bytes may have been that packet's.
  return value;
}

void ModuleLink::ReceivePackets() {
  // What has come since the last poll is read first: it may be the rest of a packet, which came
  // while this thread was busy.
  const ByteView received = port_.Read(std::span(input_).subspan(reader_.incomplete_size()));
  if (!received.empty()) {
    since_input_ = Stopwatch();
  } else if (since_input_.Elapsed() >= kEndOfTransmission) {
    // Joined to the bytes that come after the silence, the start would make a false packet.
    reader_.DropIncomplete();
  }
  reader_.Append(received);

  // Each item leaves the reader before it is dispatched, so a nested call goes on with the next.
  while (port_.IsOpen() && reader_.items_waiting() > 0) {
    const PacketReader::Item item = reader_.Take();
    ++items_taken_;
    if (const auto* packet = std::get_if<ModulePacket>(&item)) {
      DispatchPacket(*packet);
    } else {
      LogNoise(std::get<Noise>(item));
    }
  }
}

std::optional<ModulePacket> ModuleLink::WaitCommandEnd() {
  answered_ = false;
  const std::uint64_t received_before = items_taken_ + reader_.items_waiting();
  const Stopwatch stopwatch;
  for (bool first_try = true; last_end_number_ <= received_before; first_try = false) {
    if (!port_.IsOpen() || stopwatch.Elapsed() >= kAnswerTimeout) return std::nullopt;
    {
      const Unlock unlock(lock_);
      if (!first_try) Sleep(kPollInterval);
      DispatchWaitingMessages(kLongestPump);
    }
    ReceivePackets();
  }
  return last_reply_number_ > received_before ? last_reply_ : std::nullopt;
}

void ModuleLink::DispatchPacket(const ModulePacket& packet) {
  log_.TracePacket(packet);
  listener_.OnPacket();
  switch (packet.type()) {
    case PacketType::kCommandBegin:
      last_command_ = packet.command();
      break;
    case PacketType::kCommandEnd:
      answered_ = true;
      last_end_number_ = items_taken_;
      listener_.OnCommandEnd(last_command_);
      break;
    case PacketType::kInventory:
      if (packet.is_flagged()) {
        log_.Log(Format("INV : EPC CRC Error : 0x%08X\n", packet.flags()));
      } else {
        listener_.OnTag(packet);
      }
      break;
    case PacketType::kAccess:
      if (packet.is_flagged()) {
        log_.Log(Format("R/W : Error : 0x%08X\n", packet.flags()));
      } else if (packet.access_command() >= AccessCommand::kRead &&
                 packet.access_command() <= AccessCommand::kLock) {
        KeepReply(packet);
      }
      break;
    case PacketType::kBypassReply:
    case PacketType::kOemReply:
      KeepReply(packet);
      break;
  }
}

void ModuleLink::KeepReply(const ModulePacket& packet) {
  answered_ = true;
  last_reply_ = packet;
  last_reply_number_ = items_taken_;
}

void ModuleLink::LogNoise(const Noise& noise) {
  if (!log_.LogsCommands()) return;
  for (const HeaderCheck fault : noise.faults) log_.Log(HeaderFaultLine(fault));
  log_.Log(Format("Bad Frame Truncated(PacketIndex : %zu, Next Header : %zu, ReceiveSize : %zu\n",
                  noise.position, noise.position + noise.faults.size(), noise.bytes_remaining));
}

}  // namespace ov410::uhfmodule
