#pragma once

#include <hhp_imager.h>
#include <windows.h>

#include <atomic>
#include <optional>

#include "common/lock.h"
#include "platform/scanners/barcode.h"

namespace ov410::platform {

// The 2D imager: its SDK, with the engine's power handled around it.
class Imager {
 public:
  // In milliseconds: what an imager needs before it is worth another try.
  static constexpr DWORD kRecoveryTime = 900;

  // In place of a result of the SDK, when it was not even asked.
  static constexpr int kNotReady = -1;

  // The SDK's callback carries no context, so `callback` must pass its event on to OnCaptureEnded.
  explicit Imager(ImagerCallback callback) : callback_(callback) {}
  ~Imager();

  // The SDK's connection alone. Disconnecting gives its result.
  bool Connect();
  int Disconnect();

  // The connection and the supply. Closing gives the result of stopping the vibrator.
  bool Open();
  int Close();

  void SetNotifyWindow(HWND window) { window_ = window; }
  bool StartScan();
  int StartKeyEmulation();  // Gives the SDK's result, as does the next.
  int StopScan();
  bool OnCaptureEnded(DWORD event);

  // The latest barcode, once; nothing if it has no text.
  std::optional<Barcode> TakeBarcode();

  std::optional<Barcode> ScanAndWait();
  void set_scan_timeout(DWORD milliseconds) { scan_timeout_ = milliseconds; }
  DWORD scan_timeout() const { return scan_timeout_; }

 private:
  int StartCapture();
  Barcode Keep(const ImagerResultRecord& record);
  void Announce(const WCHAR* outcome, bool decoded);

  const ImagerCallback callback_;
  std::atomic<bool> connected_ = false;
  std::atomic<HMODULE> held_ = nullptr;  // This library, while the SDK is connected.
  std::atomic<HWND> window_ = nullptr;
  std::atomic<bool> busy_ = false;
  std::atomic<bool> key_emulation_ = false;
  std::atomic<DWORD> scan_timeout_ = 2000;

  // Lent to the SDK while it captures on its own, and so never read here.
  ImagerResultRecord capture_record_{sizeof capture_record_, {}, 0, {}};

  CriticalSection lock_;  // For the next.
  Barcode latest_;
};

// Says whether the imager is now set to save power.
bool EnableImagerPowerSaving();

}  // namespace ov410::platform
