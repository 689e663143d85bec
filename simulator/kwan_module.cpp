/*
 * Plays the module's end of the serial line. Incoming bytes are gathered into frames of eight,
 * which read or write registers, queue commands, or abort and reset. The command at the front of
 * the queue is running: it sends a begin packet, and when its time is up it sends its results and
 * an end packet and starts the next one. Timers remember the value that aborts_ had when they were
 * set, and do nothing if it has changed since.
 */
#include "simulator/kwan_module.h"

#include <algorithm>
#include <utility>

#include "common/text.h"

namespace ov410::simulator {
namespace {

// The module's side of the line has its own numbers, so that a slip in the library's shows.

constexpr std::size_t kFrameSize = 8;
constexpr std::size_t kMostWordsRead = 118;
constexpr std::uint32_t kMostWordsWritten = 15;

enum FrameKind : std::uint8_t { kReadFrame = 0, kWriteFrame = 1, kControlFrame = 0x40 };
enum ControlCode : std::uint8_t { kAbort = 1, kReset = 2 };

enum Address : std::uint16_t {
  kVersionAt = 0x000,
  kBypassAddressAt = 0x400,
  kBypassValueAt = 0x401,
  kOemAddressAt = 0x500,
  kOemValueAt = 0x501,
  kBankAt = 0xA02,
  kPointerAt = 0xA03,
  kCountAt = 0xA04,
  kPayloadAt = 0xA05,
  kAccessPasswordAt = 0xA06,
  kKillPasswordAt = 0xA07,
  kDataAt = 0xA09,
  kCommandAt = 0xF000,
};

enum CommandCode : std::uint32_t {
  kWriteOem = 2,
  kReadOem = 3,
  kReadBypass = 5,
  kWriteBypass = 6,
  kInventory = 15,
  kRead = 16,
  kWrite = 17,
  kLock = 18,
  kKill = 19,
};

enum PacketKind : std::uint16_t {
  kBeginPacket = 0,
  kEndPacket = 1,
  kTagPacket = 5,
  kAccessPacket = 6,
  kBypassPacket = 0x3005,
  kOemPacket = 0x3007,
};

// Relies on the four access codes being consecutive, as does the table of air commands in
// PerformAccess.
bool IsAccess(std::uint32_t command) { return command >= kRead && command <= kKill; }

// Builds an eight-byte header, the fields and then the data, padded with zeros to whole 32-bit
// words. The top two bits of the second byte tell the padding and its lowest bit an error; the
// length counts the 32-bit words after the header. Three fields and 6 data bytes need 2 bytes of
// padding, so that byte is 0x80 and the length is 3 + 2 = 5.
Bytes Packet(PacketKind kind, std::initializer_list<std::uint32_t> fields, ByteView data = {},
             bool error = false) {
  const std::size_t fill = (4 - data.size() % 4) % 4;
  Bytes packet = {1, static_cast<std::uint8_t>(fill << 6 | error)};
  AppendLittleEndian<std::uint16_t>(packet, kind);
  AppendLittleEndian<std::uint16_t>(packet, fields.size() + (data.size() + fill) / 4);
  AppendLittleEndian<std::uint16_t>(packet, 0);
  for (const std::uint32_t field : fields) AppendLittleEndian(packet, field);
  Append(packet, data);
  packet.resize(packet.size() + fill);
  return packet;
}

Bytes EndPacket() { return Packet(kEndPacket, {GetTickCount(), 0}); }

}  // namespace

std::shared_ptr<KwanModule> KwanModule::AttachTo(int number) {
  auto module = std::make_shared<KwanModule>();
  wince::control::AttachDevice(number, module);
  return module;
}

void KwanModule::SetVersion(unsigned major, unsigned minor, unsigned patch) {
  const auto lock = LockDevice();
  // Eight bits for the major number and twelve for each of the others, so 2.3.4 becomes
  // 0x02003004. A minor or patch number above 4095 would spill into its neighbour.
  version_ = major << 24 | minor << 12 | patch;
}

void KwanModule::MissAccesses(int count) {
  const auto lock = LockDevice();
  accesses_to_miss_ = count;
}

void KwanModule::SetInventoryTime(DWORD milliseconds) {
  const auto lock = LockDevice();
  inventory_time_ = milliseconds;
}

std::size_t KwanModule::tags_reported() const {
  const auto lock = LockDevice();
  return tags_reported_;
}

std::uint32_t KwanModule::RegisterValue(std::uint16_t address) const {
  const auto lock = LockDevice();
  // The version lives outside registers_, so neither a reset nor a write to its address changes
  // what is read here.
  if (address == kVersionAt) return version_;
  const auto found = registers_.find(address);
  return found == registers_.end() ? 0 : found->second;
}

std::string KwanModule::TakeTrace() {
  const auto lock = LockDevice();
  return std::exchange(trace_, {});
}

void KwanModule::Trace(const std::string& entry) {
  if (!trace_.empty()) trace_ += ' ';
  trace_ += entry;
}

void KwanModule::OnReceive(ByteView bytes) {
  for (const std::uint8_t byte : bytes) {
    frame_.push_back(byte);
    // A frame may arrive in pieces or together with others; an incomplete one stays in frame_ for
    // the next call.
    if (frame_.size() == kFrameSize) OnFrame(std::exchange(frame_, {}));
  }
}

void KwanModule::OnFrame(ByteView frame) {
  if (frame[0] == kControlFrame) return OnControl(frame[1]);
  // Such a frame is dropped without an answer or a trace entry.
  if (frame[1] != 0) return;

  const auto address = ReadLittleEndian<std::uint16_t>(frame, 2);
  const auto value = ReadLittleEndian<std::uint32_t>(frame, 4);
  if (frame[0] == kReadFrame) {
    Trace(Format("%X?", address));
    // The answer repeats the address before the value, both low byte first: register A02 holding 1
    // gives 00 00 02 0A 01 00 00 00.
    Bytes response = {0, 0, frame[2], frame[3]};
    AppendLittleEndian(response, RegisterValue(address));
    SendAfter(0, std::move(response));
  } else if (frame[0] == kWriteFrame && address == kCommandAt) {
    Trace(Format("#%u", value));
    commands_.push_back(value);
    // A running command stays in the queue until it ends, so a size of 1 means that nothing was
    // running. Otherwise EndCommand starts this one in its turn.
    if (commands_.size() == 1) BeginNextCommand();
  } else if (frame[0] == kWriteFrame) {
    Trace(Format("%X=%X", address, value));
    registers_[address] = value;
  }
}

void KwanModule::OnControl(std::uint8_t code) {
  if (code != kAbort && code != kReset) return;
  Trace(code == kAbort ? "abort" : "reset");
  // An abort is answered with an end packet only if it cut a command short; a reset sends nothing.
  if (code == kAbort && !commands_.empty()) SendAfter(0, EndPacket());
  commands_.clear();
  // Timers already set still fire. Without this change an old one would end a later command too
  // early, or look for the front of an empty queue.
  ++aborts_;
  if (code == kReset) {
    registers_.clear();
    bypass_registers_.clear();
  }
}

void KwanModule::BeginNextCommand() {
  const std::uint32_t command = commands_.front();
  SendAfter(0, Packet(kBeginPacket, {command, GetTickCount()}));
  const DWORD duration = command == kInventory ? inventory_time_
                         : IsAccess(command)   ? kAccessTime
                                               : 0;
  if (command == kInventory && duration > kInventoryTime) ReportTagsDuringRound(aborts_, duration);
  // The count is captured by value, as it stands when the command begins, to be compared with the
  // current one when the timer fires.
  After(duration, [this, aborts = aborts_] {
    if (aborts == aborts_) EndCommand();
  });
}

void KwanModule::EndCommand() {
  // The registers are read only now, at the end of the command, so what the host writes while a
  // command runs still affects it.
  Bytes packets = Perform(commands_.front());
  Append(packets, EndPacket());
  Send(packets);
  commands_.pop_front();
  if (!commands_.empty()) BeginNextCommand();
}

// Sets one timer at a time and stops an interval short of the end, where EndCommand makes the last
// report. With a round of 25 ms and an interval of 1 ms, 24 reports go out before that one.
void KwanModule::ReportTagsDuringRound(unsigned aborts, DWORD time_left) {
  if (time_left <= kTagReportInterval) return;
  After(kTagReportInterval, [this, aborts, time_left] {
    if (aborts != aborts_) return;
    Send(InventoryPackets());
    ReportTagsDuringRound(aborts, time_left - kTagReportInterval);
  });
}

Bytes KwanModule::InventoryPackets() {
  Bytes packets;
  for (const Bytes& reply : TheTagField().Inventory()) {
    constexpr std::uint32_t kSignalStrengths = 0x50'4B;  // Wide band, narrow band.
    Append(packets, Packet(kTagPacket, {GetTickCount(), kSignalStrengths, 0}, reply));
    ++tags_reported_;
  }
  return packets;
}

// Gives the packets that come between the command's beginning and its end.
Bytes KwanModule::Perform(std::uint32_t command) {
  if (IsAccess(command)) return PerformAccess(command);

  const std::uint32_t bypass = registers_[kBypassAddressAt];
  const std::uint32_t oem = registers_[kOemAddressAt];
  Bytes packets;
  switch (command) {
    case kInventory:
      return InventoryPackets();
    case kReadBypass:
      // The value goes in the upper half and the address in the lower: address 0x12 holding 0x34
      // gives 0x00340012.
      return Packet(kBypassPacket, {bypass_registers_[bypass] << 16 | bypass});
    case kWriteBypass:
      bypass_registers_[bypass] = registers_[kBypassValueAt];
      break;
    case kReadOem:
      return Packet(kOemPacket, {oem, oem_registers_[oem]});
    case kWriteOem:
      oem_registers_[oem] = registers_[kOemValueAt];
      break;
  }
  return packets;
}

Bytes KwanModule::PerformAccess(std::uint32_t command) {
  // A missed access never reaches the tag, and the host sees just the begin and end packets, as
  // when no tag is found.
  if (accesses_to_miss_ > 0) {
    --accesses_to_miss_;
    return {};
  }
  const TagAccess access = AccessTag(command);
  if (access.tag.empty()) return {};

  constexpr std::uint32_t kAirCommands[] = {0xC2, 0xC3, 0xC5, 0xC4};  // Read, write, lock, kill.
  const std::uint32_t error_code = TagErrorCode(access.outcome).value_or(0);
  // At most 236 bytes are sent; what a longer read gave beyond them is left off.
  const ByteView data =
      ByteView(access.data).first(std::min(access.data.size(), 2 * kMostWordsRead));
  // The lowest byte is the air command and the next one the tag's error code. A write refused by a
  // lock gives 0x4C3. An outcome without a code of its own also sets the error flag, with code 0.
  return Packet(kAccessPacket, {GetTickCount(), error_code << 8 | kAirCommands[command - kRead], 0},
                data, access.outcome != TagOutcome::kDone);
}

TagAccess KwanModule::AccessTag(std::uint32_t command) {
  TagField& field = TheTagField();
  const std::uint32_t password = registers_[kAccessPasswordAt];
  if (command == kLock) return field.Lock(registers_[kPayloadAt], password);
  if (command == kKill) return field.Kill(registers_[kKillPasswordAt], password);

  const std::uint32_t bank = registers_[kBankAt];
  const std::uint32_t pointer = registers_[kPointerAt];
  const std::uint32_t count = registers_[kCountAt];
  if (command == kRead) return field.Read(bank, pointer, count, password);

  // Each data register has a word in its low half, and in the high half where the word goes.
  Words words(std::min(count, kMostWordsWritten));
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::uint32_t entry = registers_[kDataAt + i];
    // The entry 0x0001BEEF puts BEEF in the second word, since the assignment keeps the low 16
    // bits. A place outside the count is ignored, and a place that no entry names is written as 0.
    if (entry >> 16 < words.size()) words[entry >> 16] = entry;
  }
  return field.Write(bank, pointer, words, password);
}

}  // namespace ov410::simulator
