#pragma once

#include <windows.h>

#include <atomic>
#include <optional>

#include "platform/scanners/barcode.h"
#include "platform/scanners/scan_request.h"
#include "platform/scanners/serial_engine.h"
#include "platform/scanners/ssi_engine.h"

namespace ov410::platform {

// The 1D engine as applications see it, whichever kind is fitted.
class Scanner1D {
 public:
  // Trigger and collect. An SSI engine that does not start is tried as a plain serial one.
  bool Open();
  void SetNotifyWindow(HWND window);
  bool StartScan();
  int StartKeyEmulation();
  void StopScan();
  std::optional<Barcode> TakeBarcode();
  void Close();

  // Scanning while the caller waits, which only the plain serial engine does.
  bool OpenForWaiting();
  int CloseAfterWaiting();
  SerialEngine& serial() { return serial_; }

 private:
  enum class EngineKind { kSerial, kSsi };

  // Gives false, and touches nothing, if the engine is already open.
  bool PowerUp();

  std::atomic<EngineKind> kind_ = EngineKind::kSerial;
  ScanRequest request_;
  SerialEngine serial_{request_};
  SsiEngine ssi_{request_};
};

}  // namespace ov410::platform
