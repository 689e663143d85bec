// The state of the library. reader.cpp has its life and settings, reader_operations.cpp the guards
// and starts of its tag operations.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/guarded.h"
#include "common/lock.h"
#include "common/text.h"
#include "uhfradio/access.h"
#include "uhfradio/arguments.h"
#include "uhfradio/inventory.h"
#include "uhfradio/radio.h"
#include "uhfradio/results.h"
#include "uhfradio/settings.h"

namespace ov410::uhfradio {

// Any thread may use it. Calls take turns, but one that waits for a tag lets the others through.
class Reader {
 public:
  // Makes an access from the arguments of an export.
  using AccessMaker = std::function<std::shared_ptr<Access>(Arguments&)>;

  using Setter = std::function<ResultCode(Settings&)>;

  Results& results() { return results_; }

  bool PowerOn();
  bool PowerOff();
  bool PowerOnInit();
  bool Open();
  bool Close();
  bool IsOpen();
  WideString FirmwareVersion();

  // ---- Settings ----

  bool Set(const Setter& setter);
  bool SetBand(std::uint32_t band);
  bool SetDefault();
  std::optional<std::string> DescribeSetting(int letter);

  // ---- Tag operations, whose results are reported ----

  bool ReadUid(int mode);
  bool ReadUid(int mode, const WCHAR* mask);
  void ReadContinuously();
  bool ScanForAlarms(DWORD time_out);
  bool StartAccess(const WCHAR* mask, const AccessMaker& make);
  bool Stop();

  // ---- Tag operations that the caller waits for ----

  SyncOutcome ReadOneTag(const WCHAR* mask);
  SyncOutcome PerformAccess(const WCHAR* mask, const AccessMaker& make);

 private:
  // How the start of an operation went.
  struct Launch {
    ResultCode code;
    std::shared_ptr<Operation> operation = nullptr;  // If it is running.
  };

  void DefaultSettings();
  bool ProbeRadio();
  bool OpenRadio();

  ResultCode CheckIdle() const;
  ResultCode CheckBatteryAndIdle() const;
  Launch LaunchByMode(int mode, const WCHAR* mask);
  Launch LaunchOneTag(const WCHAR* mask);
  Launch LaunchInventory(Inventory::Kind kind, const OperationOptions& options);
  Launch LaunchAccess(const WCHAR* mask, const AccessMaker& make, bool synchronous);
  Launch Start(std::shared_ptr<Operation> operation, const OperationOptions& options);
  bool SetSingulationFor(Inventory::Kind kind);
  bool PostIfFailed(ResultCode code);
  SyncOutcome AwaitSyncResult(const Launch& launch);

  Results results_;  // Outlasts the radio, whose operation reports to it.

  CriticalSection lock_;  // For what follows. The worker thread never takes it.
  UhfRadio radio_{results_};
  Settings settings_{radio_};
  bool power_on_called_ = false;  // Since the last power-off.
  bool powered_ = false;          // And the radio answered.
  bool opened_ = false;
  WideString version_text_;
};

extern Reader the_reader;

// The body of most exports: the last result becomes "OK", and an exception becomes 0.
template <typename Body>
int Serve(Body&& body) {
  the_reader.results().SetLastResult(kOk);
  return Guarded(0, [&]() -> int { return body(); });
}

// The body of an export that starts an access. `make` is what an AccessMaker holds.
template <typename Maker>
int ServeAccess(const WCHAR* mask, const Maker& make) {
  return Serve([&] { return the_reader.StartAccess(mask, make); });
}

}  // namespace ov410::uhfradio
