#include <utility>

#include "uhfradio/battery.h"
#include "uhfradio/reader.h"

namespace ov410::uhfradio {
namespace {

constexpr int kOneTagMode = 'j';
constexpr int kAllTagsMode = 'y';

// The modes of other modules, which this radio does not have.
bool IsForeignMode(int mode) { return mode == 'a' || mode == 'b'; }

}  // namespace

bool Reader::ReadUid(int mode) {
  if (!IsOpen()) return PostIfFailed(kNotOpened);
  if (mode != 'e' && mode != 'f') return PostIfFailed(kInvalidParameter);
  return ReadUid(mode == 'e' ? kOneTagMode : kAllTagsMode, nullptr);
}

bool Reader::ReadUid(int mode, const WCHAR* mask) {
  return PostIfFailed(LaunchByMode(mode, mask).code);
}

void Reader::ReadContinuously() {
  const Lock lock(lock_);
  if (!PostIfFailed(CheckBatteryAndIdle())) return;
  PostIfFailed(SetSingulationFor(Inventory::kAllTags)
                   ? LaunchInventory(Inventory::kAllTags, {}).code
                   : kCommandError);
}

bool Reader::ScanForAlarms(DWORD time_out) {
  const Lock lock(lock_);
  if (!PostIfFailed(CheckBatteryAndIdle())) return false;
  SetSingulationFor(Inventory::kAllTags);
  const OperationOptions options = {.time_out = time_out};
  if (!radio_.PrepareAlarmScan(options)) return PostIfFailed(kCommandError);
  return PostIfFailed(Start(std::make_shared<AlarmScan>(), options).code);
}

bool Reader::StartAccess(const WCHAR* mask, const AccessMaker& make) {
  const Launch launch = LaunchAccess(mask, make, false);
  if (!launch.operation) {
    results_.Report(launch.code);
    return false;
  }
  if (!results_.IsPolling()) return true;
  launch.operation->AwaitEnd();
  return launch.operation->LeftResultOk();
}

// Defaults that the radio refuses close the library, while an operation may go on: that one is
// ended all the same.
bool Reader::Stop() {
  const Lock lock(lock_);
  const bool running = radio_.StillRunsAfterWindUp();
  if (running && !radio_.TerminateOperation()) return false;
  results_.Report(opened_ || running ? kOk : kNotOpened);
  return true;
}

SyncOutcome Reader::ReadOneTag(const WCHAR* mask) { return AwaitSyncResult(LaunchOneTag(mask)); }

SyncOutcome Reader::PerformAccess(const WCHAR* mask, const AccessMaker& make) {
  return AwaitSyncResult(LaunchAccess(mask, make, true));
}

ResultCode Reader::CheckIdle() const {
  if (!opened_) return kNotOpened;
  return radio_.StillRunsAfterWindUp() ? kCommandError : kOk;
}

ResultCode Reader::CheckBatteryAndIdle() const {
  return IsBatteryLow() ? kLowBattery : CheckIdle();
}

// This inventory goes ahead even if the radio refuses the mask or the singulation.
Reader::Launch Reader::LaunchByMode(int mode, const WCHAR* mask) {
  const Lock lock(lock_);
  if (const ResultCode code = CheckBatteryAndIdle(); code != kOk) return {code};
  Arguments arguments;
  const BitString bits = arguments.ParseHexMask(mask);
  if (!arguments.valid()) return {kInvalidParameter};

  OperationOptions options = {bits.bit_count > 0, settings_.values().scan_time};
  if (options.selecting) radio_.SetEpcMask(bits);
  if (mode != kOneTagMode && mode != kAllTagsMode) {
    return {IsForeignMode(mode) ? kNotSupported : kInvalidParameter};
  }
  Inventory::Kind kind = mode == kOneTagMode ? Inventory::kOneTag : Inventory::kAllTags;
  if (kind == Inventory::kOneTag && settings_.values().continue_mode) {
    kind = Inventory::kOneTagAtATime;
    options.time_out = 0;
  }
  SetSingulationFor(kind);
  return LaunchInventory(kind, options);
}

Reader::Launch Reader::LaunchOneTag(const WCHAR* mask) {
  const Lock lock(lock_);
  if (const ResultCode code = CheckIdle(); code != kOk) return {code};
  Arguments arguments;
  const BitString bits = arguments.ParseHexMask(mask);
  if (!arguments.valid()) return {kInvalidParameter};

  const OperationOptions options = {bits.bit_count > 0, settings_.values().scan_time, true};
  if (options.selecting && !radio_.SetEpcMask(bits)) return {kCommandError};
  if (!SetSingulationFor(Inventory::kOneTag)) return {kCommandError};
  return LaunchInventory(Inventory::kOneTag, options);
}

Reader::Launch Reader::LaunchInventory(Inventory::Kind kind, const OperationOptions& options) {
  if (!radio_.PrepareInventory(options, kind != Inventory::kAllTags)) return {kCommandError};
  return Start(std::make_shared<Inventory>(kind), options);
}

Reader::Launch Reader::LaunchAccess(const WCHAR* mask, const AccessMaker& make, bool synchronous) {
  const Lock lock(lock_);
  if (const ResultCode code = CheckBatteryAndIdle(); code != kOk) return {code};
  Arguments arguments;
  std::shared_ptr<Access> access = make(arguments);
  const BitString bits = arguments.ParseHexMask(mask);
  if (!arguments.valid()) return {kInvalidParameter};

  const RadioSettings& values = settings_.values();
  const OperationOptions options = {bits.bit_count > 0, values.scan_time, synchronous};
  if ((options.selecting && !radio_.SetEpcMask(bits)) ||
      !radio_.SetSingulation(RFID_FIXED_Q, values.q, values.session) ||
      !radio_.PrepareAccess(options)) {
    return {kCommandError};
  }
  results_.SetLastResult(kOk);  // Before the start, or it could cover the operation's own result.
  return Start(std::move(access), options);
}

Reader::Launch Reader::Start(std::shared_ptr<Operation> operation,
                             const OperationOptions& options) {
  if (!radio_.Start(operation, options)) return {kCommandError};
  return {kOk, std::move(operation)};
}

bool Reader::SetSingulationFor(Inventory::Kind kind) {
  const RadioSettings& values = settings_.values();
  return radio_.SetSingulation(RFID_DYNAMIC_Q, kind == Inventory::kAllTags ? values.q : 0,
                               values.session);
}

// Says whether all is well.
bool Reader::PostIfFailed(ResultCode code) {
  if (code != kOk) results_.PostResult(code);
  return code == kOk;
}

SyncOutcome Reader::AwaitSyncResult(const Launch& launch) {
  if (!launch.operation) {
    results_.SetLastResult(launch.code);
    return {.value = launch.code.value};
  }
  launch.operation->AwaitEnd();
  return launch.operation->outcome();
}

}  // namespace ov410::uhfradio
