#include "readerfront/hostradio/host_radio_binding.h"

#include <algorithm>
#include <vector>

#include "common/guarded.h"
#include "common/text.h"
#include "readerfront/chunked_transfer.h"
#include "readerfront/tag_records.h"

namespace ov410::readerfront {
namespace {

constexpr RadioHost::PortField kPower = &RfidPortConfiguration::power;
constexpr RadioHost::PortField kDwellTime = &RfidPortConfiguration::dwell_time;

constexpr int kPowerPerLevel = 10;
constexpr int kFirstDwellTime = 150;
constexpr DWORD kPauseAfterStopping = 200;
constexpr int kKillTries = 5;

constexpr TagAddress kUserDataAddress{kUserBank, 0};

// Nothing for an action that has no meaning.
std::optional<std::uint32_t> PermissionFor(AreaLock area) {
  constexpr int kLockPermanently = 3;
  switch (area.action) {
    case kLeaveAsItIs:
      return RFID_LOCK_UNCHANGED;
    case kLock:
      return area.permanence == kPermanent ? RFID_PERMANENTLY_LOCKED : RFID_LOCKED;
    case kUnlock:
      return RFID_UNLOCKED;
    case kLockPermanently:
      return RFID_PERMANENTLY_LOCKED;
    default:
      return std::nullopt;
  }
}

std::uint32_t NumberOf(const Password& password) {
  return ReadBigEndian<std::uint32_t>(password, 0);
}

}  // namespace

// ---- Opening and closing ----

bool HostRadioBinding::Open() {
  if (!host_.Open()) return false;
  SetDwellTime(kFirstDwellTime);
  return true;
}

void HostRadioBinding::ReleaseDevice() {
  EndInventory();
  const Lock lock(lock_);
  close_left_to_thread_ = in_inventory_;
  if (!close_left_to_thread_) host_.Close();
}

bool HostRadioBinding::StillHoldsDevice() const { return IsInInventory(); }

bool HostRadioBinding::IsInInventory() const {
  const Lock lock(lock_);
  return in_inventory_;
}

// ---- Status and settings ----

std::optional<std::string> HostRadioBinding::GetVersionText() {
  const auto version = host_.MacVersion();
  if (!version) return "";
  return Format("PZ-DX5500:%u.%u.%u", version->major, version->minor, version->patch);
}

bool HostRadioBinding::GetStatus(ReaderStatusRecord& record) {
  record.power_level = static_cast<BYTE>(host_.GetPortSetting(kPower).value_or(-1));
  StoreVersion(GetVersionText().value(), record);
  return true;
}

bool HostRadioBinding::SetPowerLevel(std::uint8_t level) {
  const int strength = kWeakestPowerLevel - std::min(level, kWeakestPowerLevel);
  return level <= kWeakestPowerLevel + 1 && host_.SetPortSetting(kPower, strength * kPowerPerLevel);
}

int HostRadioBinding::GetPowerLevel() {
  const auto power = host_.GetPortSetting(kPower);
  return power ? kWeakestPowerLevel - static_cast<int>(*power) / kPowerPerLevel : -1;
}

int HostRadioBinding::GetChannelCount(int region) {
  host_.SetRegion(region);
  return host_.CountChannels();
}

int HostRadioBinding::SetChannel(int region, int channel, bool keep_channels) {
  host_.SetRegion(region);
  return host_.SetChannel(channel, keep_channels);
}

void HostRadioBinding::SetDwellTime(int milliseconds) {
  host_.SetPortSetting(kDwellTime, milliseconds);
}

int HostRadioBinding::GetDwellTime() { return host_.GetPortSetting(kDwellTime).value_or(-1); }

// ---- Reading tags ----

bool HostRadioBinding::ReadPortalID(TagCallback callback, int interval) {
  return SelectReadPortalID(callback, {}, interval);
}

bool HostRadioBinding::SelectReadPortalID(TagCallback callback, ByteView mask, int interval) {
  EndInventory();
  reporter().SetSelectMask(mask);
  reporter().ClearSeenList();
  reporter().SetDuplicationCheck(1);
  reporter().SetTagCallback(callback);
  host_.SetSingulation();
  return StartThread([this, pause = std::max(interval, 0)](const StopSignal& stop) {
    HostInventoryThread(stop, pause);
  });
}

bool HostRadioBinding::StopPortalID() {
  thread().RequestStop();
  Sleep(kPauseAfterStopping);
  if (!thread().IsRunning()) EndInventory();
  reporter().ClearSeenList();
  return true;
}

void HostRadioBinding::EndInventory() {
  thread().RequestStop();

  // A radio with nothing to report gives our callback no chance to end its inventory.
  if (IsInInventory() && !reporting_) host_.StopOperation();
  thread().Join();
}

void HostRadioBinding::HostInventoryThread(const StopSignal& stop, DWORD interval) {
  if (stop.WaitFor(radio_free_.handle()) != WAIT_OBJECT_0) return;
  {
    const Lock lock(lock_);
    in_inventory_ = true;
  }
  Guarded([&] { RunInventories(stop, interval); });

  const Lock lock(lock_);
  if (close_left_to_thread_) host_.Close();
  in_inventory_ = false;
  radio_free_.Set();
}

void HostRadioBinding::RunInventories(const StopSignal& stop, DWORD interval) {
  const auto going_on = [&] { return !stop.Requested(); };
  const auto report = [&](ByteView id) {
    reporting_ = true;
    ReportFromThread(stop, id);
    reporting_ = false;
    return going_on();
  };

  host_.SetPowerState(PZDRFID_POWER_FULL);
  while (going_on()) {
    const bool worked = host_.Inventory(report, going_on);
    if (const DWORD pause = worked ? interval : std::max(interval, kPauseAfterFailure)) {
      stop.Sleep(pause);
    }
  }
  host_.StopOperation();
  host_.SetPowerState(PZDRFID_POWER_STANDBY);
}

// ---- Tag memory ----

std::optional<Bytes> HostRadioBinding::ReadMemory(TagAddress address, std::size_t length) {
  // To a tag, a count of no words would mean the whole bank.
  if (length < kWordSize || length > kLongestHostRead) return std::nullopt;
  auto data = host_.Read(address, length / kWordSize);
  if (data && data->size() > length) data->resize(length);
  return data;
}

bool HostRadioBinding::ReadTagMemory(TagAddress address, std::span<BYTE> buffer) {
  return CopyOut(ReadMemory(address, buffer.size()), buffer.data());
}

bool HostRadioBinding::WriteTagMemory(TagAddress address, ByteView data) {
  if (data.empty() || data.size() > UINT16_MAX) return false;
  Bytes padded(data.begin(), data.end());
  padded.resize(RoundUp(padded.size(), kWordSize));
  std::vector<std::uint16_t> words;
  for (std::size_t offset = 0; offset < padded.size(); offset += kWordSize) {
    words.push_back(ReadBigEndian<std::uint16_t>(padded, offset));
  }
  return host_.Write(address, words);
}

bool HostRadioBinding::WriteID(const BYTE* record, bool /*long_id*/) {
  return WriteTagMemory(kEpcAddress, IdRecord(record).Id());
}

bool HostRadioBinding::ReadID(BYTE* record, int& /*long_id*/) {
  const std::size_t size = kEpcHeaderSize + IdRecord(record).length();
  const auto bank = ReadMemory(kStoredCrcAddress, size);
  return bank && bank->size() == size && CopyOutCounted(CheckedEpcOf(*bank), record);
}

bool HostRadioBinding::WriteUserData(const BYTE* record, int length) {
  return WriteTagMemory(kUserDataAddress, UserDataOf(record, length));
}

bool HostRadioBinding::ReadUserData(BYTE* record, int length) {
  record[0] = static_cast<BYTE>(SizeOf(length));
  return ReadTagMemory(kUserDataAddress, {record + 1, SizeOf(length)});
}

bool HostRadioBinding::ReadEpcForSelection(std::span<BYTE> buffer) {
  return ReadTagMemory(kPcAddress, buffer);
}

// ---- Passwords, lock and kill ----

int HostRadioBinding::ReadCode(TagAddress address, BYTE* code) {
  const auto data = ReadMemory(address, kCodeSize);
  return data && data->size() == kCodeSize && CopyOut(data, code);
}

bool HostRadioBinding::WriteCode(TagAddress address, const Password& password) {
  return WriteTagMemory(address, password);
}

bool HostRadioBinding::ChangeLock(LockArea area, LockAction action, const Password& password) {
  return LockTagMemory(RequestFor(area, action), password);
}

bool HostRadioBinding::LockTagMemory(const FrontLockRequest& request, const Password& password) {
  RadioHost::Permissions permissions;
  for (std::size_t area = 0; area < request.size(); ++area) {
    const auto permission = PermissionFor(request[area]);
    if (!permission) return false;
    permissions[area] = *permission;
  }
  return host_.LockTag(permissions, NumberOf(password));
}

bool HostRadioBinding::KillTag(const Password& password) {
  Password access_password;
  return ReadCode(kAccessPasswordAddress, access_password.data()) && Retry(kKillTries, [&] {
           return host_.Kill(NumberOf(password), NumberOf(access_password));
         });
}

}  // namespace ov410::readerfront
