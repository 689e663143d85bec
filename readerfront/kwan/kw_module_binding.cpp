#include "readerfront/kwan/kw_module_binding.h"

#include <ov410/kwan210lib.h>

#include "common/guarded.h"
#include "common/text.h"
#include "readerfront/chunked_transfer.h"
#include "readerfront/kwan/kw_inventory_data.h"
#include "readerfront/tag_records.h"

#define KW(name) OV410_FIND_EXPORT(library_, name)

namespace ov410::readerfront {
namespace {

constexpr DWORD kPauseBeforeConnecting = 800;
constexpr DWORD kPauseBeforeStopping = 300;
constexpr DWORD kPauseAfterStopping = 200;
constexpr DWORD kRestartPeriod = 2000;

constexpr std::size_t kLongestVersion = 49;

constexpr std::size_t kChunkSize = 12;
constexpr int kRecordWritePasses = 50;
constexpr int kUserReadPasses = 10;
constexpr int kIdReadPasses = 3;
constexpr int kMemoryPasses = 5;
constexpr int kPasswordTries = 20;
constexpr int kIdLockTries = 20;
constexpr int kMemoryLockTries = 10;
constexpr int kKillTries = 100;

bool IsPortName(WideView name) {
  return name.size() == 5 && name.starts_with(TEXT("COM")) && name[3] >= TEXT('0') &&
         name[3] <= TEXT('9') && name[4] == TEXT(':');
}

// A password as the library takes it, its first byte lowest. All but one of the exports present a
// password so, and tags in use have been set up to match.
DWORD LittleEndianNumberOf(const Password& password) {
  return ReadLittleEndian<DWORD>(password, 0);
}

}  // namespace

// ---- Connection ----

bool KwModuleBinding::Connect(const WideString& port_name) {
  const auto open_instance = KW(KwInstanceOpen);
  const auto connect = KW(KwConnect);
  const auto close_instance = KW(KwInstanceClose);
  if (!open_instance || !connect || !close_instance || !IsPortName(port_name) || !open_instance()) {
    return false;
  }
  Sleep(kPauseBeforeConnecting);
  connected_ = connect(port_name.c_str()) != 0;
  if (!connected_) close_instance();
  return connected_;
}

void KwModuleBinding::ReleaseDevice() {
  thread().Stop();
  if (connected_) {
    CallIfFound(KW(KwDisconnect));
    CallIfFound(KW(KwInstanceClose));
  }
  library_.GiveUp();
}

bool KwModuleBinding::IsConnected() { return CallOr(0, KW(KwIsOpenComm)); }

// ---- Status and settings ----

std::optional<std::string> KwModuleBinding::GetVersionText() {
  const auto reader_version = KW(KwGetReaderVersion);
  const auto library_version = KW(KwLibVersion);
  if (!reader_version || !library_version) return "";
  WideString text(TextAt(reader_version(), kLongestVersion));
  text.append(TEXT(" LIB:")).append(TextAt(library_version(), kLongestVersion));
  return ToMultiByte(text.substr(0, kLongestVersion));
}

bool KwModuleBinding::GetStatus(ReaderStatusRecord& record) {
  record.power_level = static_cast<BYTE>(GetPowerLevel());
  StoreVersion(GetVersionText().value(), record);
  return true;
}

bool KwModuleBinding::SetPowerLevel(std::uint8_t level) {
  // Two levels beyond the scale stand for more than full power.
  const int attenuation = level == 40 ? -1 : level == 60 ? -3 : level;
  return attenuation <= kWeakestPowerLevel + 1 &&
         CallOr(0, KW(KwSetRfPowerAttenuation), attenuation);
}

int KwModuleBinding::GetPowerLevel() { return CallOr(-1, KW(KwGetRfPowerAttenuation)); }

int KwModuleBinding::SetFrequency(double start, double end, double step, int mode) {
  return CallOr(0, KW(KwSetFrequency), start, end, step, mode);
}

int KwModuleBinding::SetGen2QValue(int q) { return CallOr(0, KW(KwSetGen2QValue), q); }

int KwModuleBinding::GetGen2QValue() { return CallOr(-1, KW(KwGetGen2QValue)); }

void KwModuleBinding::SetModulation(bool on) {
  CallIfFound(on ? KW(KwBeginReadTag) : KW(KwFinishReadTag));
}

int KwModuleBinding::SetPlainCarrier(bool on) {
  return CallOr(0, on ? KW(KwSetCWPowerOn) : KW(KwSetCWPowerOff));
}

bool KwModuleBinding::WriteReaderRegister(int value) {
  constexpr int kValueRegister = 0x705;
  constexpr int kClearedRegister = 0x707;
  const auto write = KW(KwWriteReaderRegister);
  if (!write) return false;
  write(KW_REGISTER_DIRECT, kValueRegister, value);
  write(KW_REGISTER_DIRECT, kClearedRegister, 0);
  return true;
}

// ---- Reading tags ----

bool KwModuleBinding::ReadPortalID(TagCallback callback, int interval) {
  return SelectReadPortalID(callback, {}, interval);
}

bool KwModuleBinding::SelectReadPortalID(TagCallback callback, ByteView mask, int interval) {
  reporter().ClearSeenList();
  CallIfFound(KW(KwSetReadingInterval), interval);
  reporter().SetTagCallback(callback);
  reporter().SetSelectMask(mask);
  BeginReading();
  return true;
}

bool KwModuleBinding::ReadPortalIDHWND(HWND window, int /*parameter*/) {
  reporter().SetWindow(window);
  reporter().ClearSeenList();
  reporter().SetTagCallback(nullptr);
  BeginReading();
  return true;
}

bool KwModuleBinding::StopPortalID() {
  Sleep(kPauseBeforeStopping);
  FinishReading();
  Sleep(kPauseAfterStopping);
  reporter().ClearSeenList();
  return true;
}

void KwModuleBinding::BeginReading() {
  const auto set_callback = KW(KwSetCallbackFunction);
  const auto finish = KW(KwFinishReadTag);
  const auto begin = KW(KwBeginReadTag);
  if (!set_callback || !finish || !begin || reading_.exchange(true)) return;

  hold_restarts_ = true;
  if (reporter().HasCallback()) {
    StartThread([this](const StopSignal& stop) { KwRestartThread(stop); });
  }
  set_callback(KwTagCallback, this);
  finish();
  begin();
}

void KwModuleBinding::FinishReading() {
  reporter().SetTagCallback(nullptr);
  thread().Stop();
  reading_ = false;
  CallIfFound(KW(KwFinishReadTag));
}

// Keeps a long reading going whatever module library is loaded: one that does not see a lost end of
// a round for itself would otherwise stall for good.
void KwModuleBinding::KwRestartThread(const StopSignal& stop) {
  while (stop.Sleep(kRestartPeriod)) {
    if (hold_restarts_) continue;
    CallIfFound(KW(KwFinishReadTag));
    if (stop.Sleep(kPauseAfterStopping)) CallIfFound(KW(KwBeginReadTag));
  }
}

int KwModuleBinding::KwTagCallback(int length, BYTE* data, void* context) {
  constexpr int kGoOn = 1;
  auto& binding = *static_cast<KwModuleBinding*>(context);

  // If the application disconnects from here, this keeps the library, which we return to, loaded.
  const auto in_use = binding.weak_from_this().lock();
  if (!in_use) return kGoOn;

  binding.hold_restarts_ = true;
  Guarded([&] {
    if (const auto id = IdInInventoryData({data, SizeOf(length)})) binding.reporter().Report(*id);
  });
  binding.hold_restarts_ = false;
  return kGoOn;
}

// ---- Tag memory ----

bool KwModuleBinding::SetMemoryBank(int bank) { return CallOr(0, KW(KwSetMemoryBank), bank); }

bool KwModuleBinding::ReadFromBank(std::size_t byte_offset, std::span<BYTE> buffer) {
  return CallOr(0, KW(KwReadTagMemory), byte_offset, buffer.size(), buffer.data());
}

std::optional<Bytes> KwModuleBinding::ReadMemory(TagAddress address, std::size_t length,
                                                 int passes) {
  if (length == 0 || length > kMaxTransferSize || !SetMemoryBank(address.bank)) return std::nullopt;
  const auto read_chunk = [&](std::size_t offset, std::size_t size) {
    Bytes chunk(size);
    return ReadFromBank(address.word * kWordSize + offset, chunk) ? std::optional(chunk)
                                                                  : std::nullopt;
  };
  return ReadInChunks(length, {kChunkSize, kWordSize, passes}, read_chunk);
}

bool KwModuleBinding::WriteMemory(TagAddress address, ByteView data, int passes) {
  const auto write_chunk = [&](std::size_t offset, ByteView chunk) {
    return CallOr(0, KW(KwWriteTagMemory), address.word * kWordSize + offset, chunk.size(),
                  chunk.data());
  };
  return !data.empty() && data.size() <= kMaxTransferSize && SetMemoryBank(address.bank) &&
         WriteInChunks(data, {kChunkSize, kWordSize, passes}, write_chunk);
}

bool KwModuleBinding::WriteID(const BYTE* record, bool /*long_id*/) {
  const IdRecord id(record);
  const auto address = id.SelectedAddress();
  return address && WriteMemory(*address, id.Id(), kRecordWritePasses);
}

bool KwModuleBinding::ReadID(BYTE* record, int& /*long_id*/) {
  const std::size_t length = RoundUp(IdRecord(record).length(), kWordSize);
  if (length > UINT8_MAX) return false;
  const auto bank = ReadMemory(kStoredCrcAddress, kEpcHeaderSize + length, kIdReadPasses);
  return bank && CopyOutCounted(CheckedEpcOf(*bank), record);
}

bool KwModuleBinding::WriteUserData(const BYTE* record, int length) {
  return SizeOf(length) <= kMaxUserDataSize &&
         WriteMemory(UserAddressOf(record), UserDataOf(record, length), kRecordWritePasses);
}

bool KwModuleBinding::ReadUserData(BYTE* record, int length) {
  return SizeOf(length) <= kMaxUserDataSize &&
         CopyOutCounted(ReadMemory(UserAddressOf(record), SizeOf(length), kUserReadPasses), record);
}

bool KwModuleBinding::WriteTagMemory(TagAddress address, ByteView data) {
  return WriteMemory(address, data, kMemoryPasses);
}

bool KwModuleBinding::ReadTagMemory(TagAddress address, std::span<BYTE> buffer) {
  return CopyOut(ReadMemory(address, buffer.size(), kMemoryPasses), buffer.data());
}

bool KwModuleBinding::ReadEpcForSelection(std::span<BYTE> buffer) {
  return SetMemoryBank(kPcAddress.bank) && ReadFromBank(kPcAddress.word * kWordSize, buffer);
}

// ---- Passwords, lock and kill ----

int KwModuleBinding::ReadCode(TagAddress address, BYTE* code) {
  if (!SetMemoryBank(address.bank)) return -1;
  const auto read = [&] { return ReadFromBank(address.word * kWordSize, {code, kCodeSize}); };
  if (address == kTidAddress) return read();
  return Retry(kPasswordTries, read) ? int{kCodeSize} : -1;
}

bool KwModuleBinding::WriteCode(TagAddress address, const Password& password) {
  return WriteMemory(address, password, kPasswordTries);
}

bool KwModuleBinding::LockTag(const FrontLockRequest& request, DWORD password, int tries) {
  const DWORD payload = BuildLockPayload(request);
  return Retry(tries, [&] { return CallOr(0, KW(KwLockTag), payload, password); });
}

bool KwModuleBinding::ChangeLock(LockArea area, LockAction action, const Password& password) {
  return LockTag(RequestFor(area, action), LittleEndianNumberOf(password),
                 area == kEpcArea ? kIdLockTries : 1);
}

bool KwModuleBinding::LockTagMemory(const FrontLockRequest& request, const Password& password) {
  return LockTag(request, ReadBigEndian<DWORD>(password, 0), kMemoryLockTries);
}

bool KwModuleBinding::KillTag(const Password& password) {
  Password access_password;
  const auto tag_answers = [&] {
    return ReadCode(kAccessPasswordAddress, access_password.data()) > 0;
  };
  if (!tag_answers()) return false;
  const bool confirmed = Retry(kKillTries, [&] {
    return CallOr(0, KW(KwKillTag), LittleEndianNumberOf(access_password),
                  LittleEndianNumberOf(password));
  });

  // A tag may die without confirming. But once we are disconnected, silence proves nothing.
  return (!tag_answers() && !IsClosed()) || confirmed;
}

}  // namespace ov410::readerfront
