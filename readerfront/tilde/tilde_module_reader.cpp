#include "readerfront/tilde/tilde_module_reader.h"

#include <algorithm>
#include <cstring>

#include "readerfront/chunked_transfer.h"
#include "readerfront/tag_records.h"

namespace ov410::readerfront {
namespace {

constexpr std::uint8_t kWake[] = {0x00};
constexpr std::uint8_t kEndCommand[] = {'#'};

constexpr DWORD kWakingTime = 300;
constexpr DWORD kTagCommandTime = 500;
constexpr DWORD kPauseBeforeReading = 300;
constexpr DWORD kPauseAfterMemoryChunk = 100;

constexpr std::size_t kChunkSize = 12;
constexpr int kRecordWritePasses = 50;
constexpr int kRecordReadPasses = 10;
constexpr int kMemoryPasses = 5;
constexpr int kLockTries = 10;

bool IsWithinReach(TagAddress address, std::size_t length) {
  return address.bank <= UINT8_MAX && length <= kMaxTransferSize &&
         AddressesFitOneByte(address.word, kWordSize, length, kChunkSize);
}

TagAddress Advanced(TagAddress address, std::size_t bytes) {
  return {address.bank, address.word + static_cast<int>(bytes / kWordSize)};
}

}  // namespace

// ---- The link ----

void TildeModuleReader::WakeAndSend(ByteView bytes) {
  DropStaleInput();
  port().Write(kWake);
  Sleep(kWakingTime);
  port().Write(bytes);
}

Bytes TildeModuleReader::Execute(std::string_view command, DWORD working_time) {
  WakeAndSend(BuildTildeFrame(command));
  if (working_time > 0) Sleep(working_time);
  port().Write(kEndCommand);
  return port().Receive(HoldsTildeAnswer);
}

// ---- Status and settings ----

bool TildeModuleReader::RefreshStatus() {
  const Bytes received = Execute(tilde_command::kStatus, 0);
  const Lock lock(lock_);
  ParseTildeStatus(received, status_);
  return !IsCommandRefused(received);
}

TildeStatusBlock TildeModuleReader::GetStatusBlock() {
  const Lock lock(lock_);
  return status_;
}

std::optional<std::string> TildeModuleReader::GetVersionText() {
  return RefreshStatus() ? std::optional(GetStatusBlock().version) : std::nullopt;
}

bool TildeModuleReader::GetStatus(ReaderStatusRecord& record) {
  if (!ServesGen2() || !RefreshStatus()) return false;
  const TildeStatusBlock status = GetStatusBlock();
  std::memset(&record, 0, sizeof record);
  record.power_level = static_cast<BYTE>(status.power_level);
  StoreVersion(status.version, record);
  return true;
}

bool TildeModuleReader::SetPowerLevel(std::uint8_t level) {
  return level <= kWeakestPowerLevel &&
         !IsSettingRefused(Execute(tilde_command::PowerLevel(level), 0));
}

int TildeModuleReader::GetPowerLevel() {
  if (!ServesGen2()) return -1;
  RefreshStatus();
  return GetStatusBlock().power_level;
}

// ---- Reading tags ----

bool TildeModuleReader::ReadPortalID(TagCallback callback, int /*parameter*/) {
  if (!CanRead()) return false;
  reporter().SetTagCallback(callback);
  return StartReading();
}

bool TildeModuleReader::ReadPortalIDHWND(HWND window, int /*parameter*/) {
  if (!CanRead()) return false;
  reporter().SetWindow(window);
  return StartReading();
}

bool TildeModuleReader::StartReading() {
  const bool gen2 = protocol_code() != kProtocol2;
  StopThread();
  WakeAndSend(BuildTildeFrame(gen2 ? tilde_command::kReadGen2Tags : tilde_command::kReadCode2Tags));
  Sleep(kTagCommandTime + kPauseBeforeReading);
  return StartThread([this, gen2](const StopSignal& stop) {
    TildeTagReader tags(gen2);
    while (const auto byte = port().NextByte(stop)) {
      if (const auto id = tags.Take(*byte)) ReportFromThread(stop, *id);
    }
  });
}

bool TildeModuleReader::StopPortalID() {
  StopThread();
  WakeAndSend(kEndCommand);
  return true;
}

// ---- Tag memory ----

std::optional<Bytes> TildeModuleReader::ReadMemory(TagAddress address, std::size_t length,
                                                   int passes) {
  if (!IsWithinReach(address, length)) return std::nullopt;
  const auto read_chunk = [&](std::size_t offset, std::size_t size) {
    return ParseTildeReadData(Execute(
        tilde_command::ReadMemory(Advanced(address, offset), size / kWordSize), kTagCommandTime));
  };
  return ReadInChunks(length, {kChunkSize, kWordSize, passes}, read_chunk);
}

bool TildeModuleReader::WriteMemory(TagAddress address, ByteView data, int passes, DWORD pause) {
  const auto write_chunk = [&](std::size_t offset, ByteView chunk) {
    const bool done = IsWriteDone(
        Execute(tilde_command::WriteMemory(Advanced(address, offset), chunk), kTagCommandTime));
    if (pause > 0) Sleep(pause);
    return done;
  };
  return IsWithinReach(address, data.size()) &&
         WriteInChunks(data, {kChunkSize, kWordSize, passes}, write_chunk);
}

bool TildeModuleReader::WriteID(const BYTE* record, bool /*long_id*/) {
  const IdRecord id(record);
  const auto address = id.SelectedAddress();
  return ServesGen2() && address && WriteMemory(*address, id.Id(), kRecordWritePasses);
}

bool TildeModuleReader::ReadID(BYTE* record, int& /*long_id*/) {
  const IdRecord id(record);
  const auto address = id.SelectedAddress();
  return ServesGen2() && address &&
         CopyOutCounted(ReadMemory(*address, id.length(), kRecordReadPasses), record);
}

bool TildeModuleReader::WriteUserData(const BYTE* record, int length) {
  return ServesGen2() && SizeOf(length) <= kMaxUserDataSize &&
         WriteMemory(UserAddressOf(record), UserDataOf(record, length), kRecordWritePasses);
}

bool TildeModuleReader::ReadUserData(BYTE* record, int length) {
  return ServesGen2() && SizeOf(length) <= kMaxUserDataSize &&
         CopyOutCounted(ReadMemory(UserAddressOf(record), SizeOf(length), kRecordReadPasses),
                        record);
}

bool TildeModuleReader::WriteTagMemory(TagAddress address, ByteView data) {
  return WriteMemory(address, data, kMemoryPasses, kPauseAfterMemoryChunk);
}

bool TildeModuleReader::ReadTagMemory(TagAddress address, std::span<BYTE> buffer) {
  return CopyOut(ReadMemory(address, buffer.size(), kMemoryPasses), buffer.data());
}

// ---- Passwords, lock and kill ----

int TildeModuleReader::ReadCode(TagAddress address, BYTE* code) {
  return ServesGen2() && CopyOut(ReadMemory(address, kCodeSize, 1), code) ? int{kCodeSize} : -1;
}

bool TildeModuleReader::WriteCode(TagAddress address, const Password& password) {
  return ServesGen2() && WriteMemory(address, password, 1);
}

bool TildeModuleReader::TagHolds(TagAddress address, const Password& password) {
  Password stored;
  return ReadCode(address, stored.data()) > 0 && stored == password;
}

bool TildeModuleReader::SendLock(const FrontLockRequest& request, const Password& password) {
  return IsWriteDone(Execute(tilde_command::LockMemory(request, password), kTagCommandTime));
}

bool TildeModuleReader::ChangeLock(LockArea area, LockAction action, const Password& password) {
  return TagHolds(kAccessPasswordAddress, password) && SendLock(RequestFor(area, action), password);
}

bool TildeModuleReader::LockTagMemory(const FrontLockRequest& request, const Password& password) {
  return Retry(kLockTries, [&] { return SendLock(request, password); });
}

bool TildeModuleReader::KillTag(const Password& password) {
  return TagHolds(kKillPasswordAddress, password) &&
         !IsCommandRefused(Execute(tilde_command::Kill(password), kTagCommandTime));
}

}  // namespace ov410::readerfront
