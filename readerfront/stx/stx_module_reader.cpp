#include "readerfront/stx/stx_module_reader.h"

#include "common/file.h"
#include "common/text.h"
#include "readerfront/chunked_transfer.h"
#include "readerfront/stx/stx_frames.h"
#include "readerfront/tag_records.h"

namespace ov410::readerfront {
namespace {

constexpr std::uint8_t kNoParameters[] = {0x00, 0x00};
constexpr std::uint8_t kStopStream[] = {0x00, 0xFF};
constexpr std::uint8_t kStartStream = 0x01;
constexpr std::uint8_t kWordAccess = 0x06;

constexpr std::uint8_t kPowerLevelRegister = 0x03;
constexpr std::uint8_t kProtocolRegister = 0x0A;
constexpr std::uint8_t kReadingModeRegister = 0x13;
constexpr std::uint8_t kBankRegister = 0x2A;
constexpr std::uint8_t kContinuousReading = 0x20;

constexpr DWORD kRegisterDumpDelay = 300;
constexpr DWORD kWindowReadingDelay = 200;
constexpr DWORD kPauseBeforeClosing = 300;

constexpr Chunking kReadChunking{kWordSize, kWordSize, 10};
constexpr Chunking kWriteChunking{kWordSize, kWordSize, 50};

// Where a tag of protocol code 2 is written and read.
constexpr int kCode2Bank = 5;
constexpr TagAddress kCode2IdWrite{kCode2Bank, 1};
constexpr TagAddress kCode2IdRead{kCode2Bank, 0};
constexpr TagAddress kCode2UserWrite{kCode2Bank, 4};
constexpr TagAddress kCode2UserRead{kCode2Bank, 8};
constexpr std::size_t kCode2IdWriteSize = 6;
constexpr std::size_t kCode2IdReadSize = 8;

constexpr WCHAR kTagLog[] = TEXT("epcdata.txt");

// The module's name for the tags of a protocol code, in a reading.
std::uint8_t TagTypeOf(int code) {
  return code == kProtocol2 ? 0x20 : code == kProtocolGen2 ? 0x50 : code == kProtocolAny ? 0xF1 : 0;
}

bool IsNativeProtocol(int code) { return code == kProtocol2 || code == kProtocolGen2; }

}  // namespace

// ---- The link ----

bool StxModuleReader::SendFrame(std::string_view command, ByteView parameters) {
  DropStaleInput();
  return port().Write(BuildStxFrame(command, parameters));
}

std::optional<Bytes> StxModuleReader::Ask(std::string_view command, ByteView parameters,
                                          DWORD delay) {
  if (!SendFrame(command, parameters)) return std::nullopt;
  if (delay > 0) Sleep(delay);
  const Bytes received =
      port().Receive([](ByteView so_far) { return FindStxPayload(so_far).has_value(); });
  const auto payload = FindStxPayload(received);
  const auto data = payload ? StxReplyData(command, *payload) : std::nullopt;
  if (!data) return std::nullopt;
  return Bytes(data->begin(), data->end());
}

bool StxModuleReader::SetRegister(std::uint8_t number, std::uint8_t value, DWORD delay) {
  return Ask("HS", Bytes{0x00, 0x00, 0x01, number, 0x00, value}, delay).has_value();
}

void StxModuleReader::ReleaseDevice() {
  StopReading();
  Sleep(kPauseBeforeClosing);
  ClosePort();
}

// ---- Status and settings ----

void StxModuleReader::SelectProtocol(int code) {
  constexpr std::uint8_t kOtherTags = 0x01;
  SetProtocolCode(code);
  SetRegister(kProtocolRegister, IsNativeProtocol(code) ? TagTypeOf(code) : kOtherTags);
}

std::optional<std::string> StxModuleReader::GetVersionText() {
  const auto data = Ask("FV", kNoParameters);
  if (!data) return std::nullopt;
  return std::string(TextAt(AsText(*data).data(), data->size()));
}

bool StxModuleReader::GetStatus(ReaderStatusRecord& record) { return RefreshStatus(&record); }

bool StxModuleReader::RefreshStatus(ReaderStatusRecord* record) {
  const auto version = GetVersionText();
  if (version && record) StoreVersion(*version, *record);
  const auto dump = Ask("HR", kNoParameters, kRegisterDumpDelay);
  if (!dump) return false;

  const Lock lock(lock_);
  registers_.Update(*dump);
  if (record) {
    registers_.CopyTo(record->registers);
    record->region = status_text_.Store(registers_.BandText());
  }
  return true;
}

bool StxModuleReader::SetPowerLevel(std::uint8_t level) {
  return level <= kWeakestPowerLevel && IsNativeProtocol(protocol_code()) &&
         SetRegister(kPowerLevelRegister, level);
}

int StxModuleReader::GetPowerLevel() {
  RefreshStatus(nullptr);
  const Lock lock(lock_);
  return registers_.power_level();
}

// ---- Reading tags ----

bool StxModuleReader::ReadPortalID(TagCallback callback, int /*parameter*/) {
  if (!CanRead()) return false;
  reporter().SetTagCallback(callback);
  return StartReading(0);
}

bool StxModuleReader::ReadPortalIDHWND(HWND window, int /*parameter*/) {
  if (!CanRead() || protocol_code() == kProtocol1) return false;
  reporter().SetWindow(window);
  return TagTypeOf(protocol_code()) != 0 && StartReading(kWindowReadingDelay);
}

bool StxModuleReader::StopPortalID() {
  if (!CanRead() || protocol_code() == kProtocol1) return false;
  StopReading();
  return true;
}

bool StxModuleReader::StartReading(DWORD reply_delay) {
  if (thread().IsRunning()) StopReading();
  const std::uint8_t tag_type = TagTypeOf(protocol_code());
  if (!SetRegister(kProtocolRegister, tag_type, reply_delay)) return false;
  SetRegister(kReadingModeRegister, kContinuousReading);
  SendFrame("AC", Bytes{tag_type, kStartStream});
  reporter().ClearSeenList();
  return StartThread([this](const StopSignal& stop) { StxReadThread(stop); });
}

void StxModuleReader::StopReading() {
  StopThread();
  if (SendFrame("AC", kStopStream)) port().Receive(HoldsStopReply);
}

void StxModuleReader::StxReadThread(const StopSignal& stop) {
  StxTagFrameReader frames;
  while (const auto byte = port().NextByte(stop)) {
    frames.Append(*byte);
    while (const auto frame = frames.Next()) {
      AppendToFile(kTagLog, AsBytes(StxLogLine(*frame)));
      for (const ByteView id : IdsInStxFrame(*frame)) {
        if (!ReportFromThread(stop, id)) return;
      }
    }
  }
}

// ---- Tag memory ----

bool StxModuleReader::SelectBank(TagAddress address, std::size_t length) {
  if (address.bank > UINT8_MAX ||
      !AddressesFitOneByte(address.word * kWordSize, 1, length, kWordSize)) {
    return false;
  }
  return protocol_code() != kProtocolGen2 || SetRegister(kBankRegister, address.bank);
}

std::optional<Bytes> StxModuleReader::AccessWord(std::string_view command, std::size_t byte_address,
                                                 ByteView word) {
  Bytes parameters = {0x00, kWordAccess, static_cast<std::uint8_t>(byte_address), kWordSize};
  Append(parameters, word);
  const auto block = Ask(command, parameters);
  const auto data = block ? TagBlockData(*block) : std::nullopt;
  if (!data) return std::nullopt;
  return Bytes(data->begin(), data->end());
}

std::optional<Bytes> StxModuleReader::ReadMemory(TagAddress address, std::size_t length) {
  if (!SelectBank(address, length)) return std::nullopt;
  return ReadInChunks(length, kReadChunking, [&](std::size_t offset, std::size_t /*size*/) {
    return AccessWord("RB", address.word * kWordSize + offset);
  });
}

bool StxModuleReader::ReadTagMemory(TagAddress address, std::span<BYTE> buffer) {
  return CopyOut(ReadMemory(address, buffer.size()), buffer.data());
}

bool StxModuleReader::WriteTagMemory(TagAddress address, ByteView data) {
  return SelectBank(address, data.size()) &&
         WriteInChunks(data, kWriteChunking, [&](std::size_t offset, ByteView word) {
           return AccessWord("WB", address.word * kWordSize + offset, word).has_value();
         });
}

bool StxModuleReader::WriteID(const BYTE* record, bool /*long_id*/) {
  const IdRecord id(record);
  if (protocol_code() == kProtocol2) return WriteTagMemory(kCode2IdWrite, id.Id(kCode2IdWriteSize));
  return protocol_code() == kProtocolGen2 && WriteTagMemory({kEpcBank, id.start()}, id.Id());
}

bool StxModuleReader::ReadID(BYTE* record, int& /*long_id*/) {
  if (protocol_code() == kProtocol2) {
    record[0] = kCode2IdReadSize;
    return ReadTagMemory(kCode2IdRead, {record + 1, kCode2IdReadSize});
  }
  const IdRecord id(record);
  return protocol_code() == kProtocolGen2 &&
         CopyOutCounted(ReadMemory({kEpcBank, id.start()}, id.length()), record);
}

bool StxModuleReader::WriteUserData(const BYTE* record, int length) {
  const TagAddress address =
      protocol_code() == kProtocol2 ? kCode2UserWrite : UserAddressOf(record);
  return IsNativeProtocol(protocol_code()) && WriteTagMemory(address, UserDataOf(record, length));
}

bool StxModuleReader::ReadUserData(BYTE* record, int length) {
  const std::span buffer(record + 1, SizeOf(length));
  if (protocol_code() == kProtocol2) {
    record[0] = static_cast<BYTE>(buffer.size());
    return ReadTagMemory(kCode2UserRead, buffer);
  }
  return protocol_code() == kProtocolGen2 && ReadTagMemory(UserAddressOf(record), buffer);
}

// ---- Passwords, lock and kill ----

int StxModuleReader::ReadCode(TagAddress address, BYTE* code) {
  return ServesGen2() && ReadTagMemory(address, {code, kCodeSize}) ? int{kCodeSize} : -1;
}

bool StxModuleReader::WriteCode(TagAddress address, const Password& password) {
  return ServesGen2() && WriteTagMemory(address, password);
}

void StxModuleReader::SendPasswords(ByteView access_password, ByteView kill_password) {
  constexpr std::size_t kLeadingZeros = 10;
  Bytes parameters(kLeadingZeros);
  Append(parameters, access_password);
  Append(parameters, kill_password);
  Ask("PW", parameters);
}

bool StxModuleReader::ChangeLock(LockArea area, LockAction action, const Password& password) {
  return ServesGen2() && LockTagMemory(RequestFor(area, action), password);
}

bool StxModuleReader::LockTagMemory(const FrontLockRequest& request, const Password& password) {
  std::array<BYTE, 2 * kCodeSize> stored_passwords{};
  ReadTagMemory(kKillPasswordAddress, stored_passwords);
  SendPasswords(password, std::span(stored_passwords).first(kCodeSize));

  // After two zero bytes, the 20 bits stand at the top of three.
  Bytes parameters = {0x00};
  AppendBigEndian(parameters, BuildLockPayload(request) << 4);
  return Ask("LK", parameters).has_value();
}

bool StxModuleReader::KillTag(const Password& password) {
  constexpr Password kNoAccessPassword = {0xFF, 0xFF, 0xFF, 0xFF};
  constexpr std::uint8_t kKillParameters[6] = {};
  if (!ServesGen2()) return false;
  SendPasswords(kNoAccessPassword, password);
  return Ask("KL", kKillParameters).has_value();
}

}  // namespace ov410::readerfront
