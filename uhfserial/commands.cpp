#include "uhfserial/commands.h"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace ov410::uhfserial::commands {
namespace {

// The first firmware that has each feature.
namespace since {
constexpr int kLockAndKill = 61;
constexpr int kAccessPassword = 62;
constexpr int kSessions = 70;
constexpr int kSelectedInventory = 71;
constexpr int kSelectedAccess = 72;
constexpr int kLongReads = 73;
constexpr int kLbtChannels = 75;
constexpr int kUserMemoryLock = 78;
constexpr int kSelectedLockAndKill = 81;
constexpr int kLbtTime = 83;
}  // namespace since

constexpr DWORD kMaxUserAddress = 255;
constexpr DWORD kMaxPointer = 422820625;
constexpr DWORD kMaxCount = 255;
constexpr DWORD kMaxShortCount = 16;

constexpr DWORD kMaxQ = 15;
constexpr DWORD kMaxChannel = 15;
constexpr DWORD kMaxLbtChannels = 255;
constexpr DWORD kMaxLbtTime = 4000;
constexpr DWORD kMaxScanTime = 60;
constexpr DWORD kMaxPowerLevel = 255;

// A select mask is compared with the EPC bank from the first bit of the EPC.
constexpr char kEpcBank = '1';
constexpr DWORD kFirstEpcBit = 32;

// The inventory modes that go on until they are stopped.
constexpr std::string_view kLastingModes = "bfy";

// A lock word has two bits for each field, the first field highest.
constexpr int kFieldCount = std::tuple_size_v<FieldFlags>;
constexpr unsigned kLockBit = 0b10;
constexpr unsigned kPermanentBit = 0b01;

constexpr WCHAR kNoPassword[] = TEXT("00000000");

bool IsGiven(const WCHAR* text) { return text && *text; }

Command TagOperation(int letter) { return {Command::kTagOperation, letter}; }
Command Setting(char letter) { return {Command::kSetting, letter}; }
Command Switch(char letter, int flag) { return Setting(letter).Character(IsSet(flag) ? '1' : '0'); }

Command LimitedSetting(Command setting, DWORD value, DWORD limit) {
  return setting.Decimal(value).Needs(value <= limit);
}

Command UserMemoryRange(Command command, DWORD address, DWORD count) {
  return command.Decimal(address)
      .Decimal(std::max<DWORD>(count, 1))
      .NeedsMemory(address <= kMaxUserAddress && count <= kMaxCount);
}

Command WithMaskAndPassword(Command command, const WCHAR* mask, const WCHAR* password) {
  if (IsGiven(mask)) command.HexText(mask);
  if (IsGiven(password)) command.HexText(password);
  return command;
}

unsigned FieldBits(int index, unsigned bits) { return bits << 2 * (kFieldCount - 1 - index); }

unsigned LockWord(const FieldFlags& flags) {
  unsigned word = 0;
  for (int i = 0; i < kFieldCount; ++i) word |= IsSet(flags[i]) ? FieldBits(i, kLockBit) : 0;
  return word;
}

Command LockCommand(int letter, unsigned fields, unsigned action, const WCHAR* password,
                    const WCHAR* mask) {
  return WithMaskAndPassword(TagOperation(letter).Word(fields).Word(action), mask,
                             IsGiven(password) ? password : kNoPassword);
}

Command ChangeLocks(unsigned fields, unsigned action, const WCHAR* password, const WCHAR* mask) {
  return LockCommand(IsGiven(mask) ? 'z' : 'l', fields, action, password, mask);
}

int LockFirmware(const WCHAR* mask) {
  return IsGiven(mask) ? since::kSelectedLockAndKill : since::kLockAndKill;
}

}  // namespace

Command ReadUid(int mode, const WCHAR* mask, bool continue_mode) {
  Command command = TagOperation(mode).NeedsBattery();
  if (IsGiven(mask)) {
    command.NeedsFirmware(since::kSelectedInventory);
    return command.Character(kEpcBank).Decimal(kFirstEpcBit).HexText(mask);
  }
  const bool lasts = continue_mode || kLastingModes.find(mode) != std::string_view::npos;
  return command.Then(lasts ? Command::kWatchBattery : Command::kNothing);
}

Command ReadContinuously() { return TagOperation('g').NeedsBattery().Then(Command::kWatchBattery); }
Command ReadEpc(int mode) { return TagOperation(mode); }
Command ReadGen1Tags() { return TagOperation('v'); }
Command ReadOneGen1Tag() { return TagOperation('o'); }
Command Test(int flag) { return IsSet(flag) ? TagOperation('e') : Command(Command::kQuery, 'a'); }

Command ReadUserMemory(DWORD address, DWORD count) {
  return UserMemoryRange(TagOperation('c').NeedsBattery(), address, count);
}

Command WriteUserMemory(DWORD address, const WCHAR* data) {
  Command command = TagOperation('d').Decimal(address).HexText(data);
  return command.NeedsBattery().NeedsMemory(address <= kMaxUserAddress);
}

Command LockUserMemory(DWORD address, DWORD count) {
  return UserMemoryRange(TagOperation('n').NeedsBattery().NeedsFirmware(since::kUserMemoryLock),
                         address, count);
}

Command ReadBank(int bank, DWORD pointer, DWORD count, const WCHAR* mask, const WCHAR* password) {
  Command command = TagOperation(IsGiven(mask) ? 'm' : 'r');
  command.Character(bank).Decimal(pointer).Decimal(count);
  if (!IsGiven(mask) && IsGiven(password)) command.NeedsFirmware(since::kAccessPassword);
  command.NeedsMemory(pointer <= kMaxPointer);
  if (IsGiven(mask)) command.NeedsFirmware(since::kSelectedAccess);
  command.NeedsMemory(count >= 1 && count <= kMaxCount,
                      count > kMaxShortCount ? since::kLongReads : 0);
  return WithMaskAndPassword(command.NeedsBattery(), mask, password);
}

Command WriteBank(int bank, DWORD pointer, const WCHAR* data, const WCHAR* mask,
                  const WCHAR* password) {
  Command command = TagOperation(IsGiven(mask) ? 'q' : 'w');
  command.Character(bank).Decimal(pointer).HexText(data);
  if (!IsGiven(mask) && IsGiven(password)) command.NeedsFirmware(since::kAccessPassword);
  command.NeedsBattery();
  if (IsGiven(mask)) command.NeedsFirmware(since::kSelectedAccess);
  return WithMaskAndPassword(command.NeedsMemory(pointer <= kMaxPointer), mask, password);
}

Command LockFields(const FieldFlags& flags, const WCHAR* password, const WCHAR* mask) {
  const unsigned word = LockWord(flags);
  return ChangeLocks(word, word, password, mask).NeedsFirmware(LockFirmware(mask));
}

Command UnlockFields(const FieldFlags& flags, const WCHAR* password, const WCHAR* mask) {
  return ChangeLocks(LockWord(flags), 0, password, mask).NeedsFirmware(LockFirmware(mask));
}

Command Permalock(int field, int locked, const WCHAR* password, const WCHAR* mask) {
  const auto bits = [field](unsigned pair) {
    return field >= 1 && field <= kFieldCount ? FieldBits(field - 1, pair) : 0;
  };
  const unsigned both = bits(kLockBit | kPermanentBit);
  return ChangeLocks(both, IsSet(locked) ? both : bits(kPermanentBit), password, mask)
      .NeedsFirmware(since::kLockAndKill);
}

Command Kill(const WCHAR* password, const WCHAR* mask) {
  // Unlike every other command, this one has the password before the mask.
  Command command = TagOperation('k').HexText(password).NeedsFirmware(LockFirmware(mask));
  return IsGiven(mask) ? command.HexText(mask) : command;
}

Command ChipReadLock(const WCHAR* password) {
  return LockCommand('0', 0, 0, password, nullptr).Then(Command::kPause);
}

Command ChipSystemInfo() { return TagOperation('1').Then(Command::kPause); }

Command SetHopping(int character) { return Setting('f').Character(character); }
Command SetContinueMode(int flag) { return Switch('c', flag); }
Command SetQ(DWORD q) { return Setting('q').Decimal(std::min(q, kMaxQ)); }
Command SwitchHopping(int flag) { return Switch('o', flag); }
Command SetChannel(DWORD channel) { return LimitedSetting(Setting('n'), channel, kMaxChannel); }

Command SetLbtChannels(DWORD mask) {
  return LimitedSetting(Setting('r').NeedsFirmware(since::kLbtChannels), mask, kMaxLbtChannels);
}

Command SetLbtTime(DWORD milliseconds) {
  return LimitedSetting(Setting('g').NeedsFirmware(since::kLbtTime), milliseconds, kMaxLbtTime);
}

Command SetDefaults() { return Setting('d'); }

Command SetSession(int character) {
  return Setting('s').Character(character).NeedsFirmware(since::kSessions);
}

Command SwitchBuzzer(int flag) { return Switch('b', flag); }
Command SetScanTime(DWORD seconds) { return LimitedSetting(Setting('t'), seconds, kMaxScanTime); }
Command SetPower(DWORD level) { return LimitedSetting(Setting('p'), level, kMaxPowerLevel); }

}  // namespace ov410::uhfserial::commands
