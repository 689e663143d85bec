#include "platform/scanners/scanner_1d.h"

#include "common/device/controls.h"
#include "platform/scanners/engine_lines.h"
#include "platform/scanners/keyboard_wedge.h"

namespace ov410::platform {

bool Scanner1D::Open() {
  if (!PowerUp()) return false;
  if (HasSsiEngine()) {
    kind_ = EngineKind::kSsi;
    if (ssi_.SsiInit()) return true;
    ssi_.SsiClose();
  }
  kind_ = EngineKind::kSerial;
  return serial_.OpenWithReadThread();
}

void Scanner1D::SetNotifyWindow(HWND window) {
  serial_.SetNotifyWindow(window);  // It may have to stand in for the SSI engine.
  if (!HasSsiEngine()) return;
  ssi_.SsiSetNotifyWindow(window);
  if (!serial_.IsOpen()) kind_ = EngineKind::kSsi;
}

bool Scanner1D::StartScan() {
  request_.key_emulation = false;
  if (request_.triggered.exchange(true)) return false;
  if (kind_ == EngineKind::kSerial) SupplyOn();
  PullTrigger();
  return true;
}

int Scanner1D::StartKeyEmulation() {
  request_.key_emulation = true;
  if (kind_ == EngineKind::kSsi) return request_.triggered.exchange(true) ? 1 : PullTrigger();
  SupplyOn();
  return PullTrigger();
}

void Scanner1D::StopScan() {
  if (kind_ == EngineKind::kSerial || request_.triggered) request_.End();
}

std::optional<Barcode> Scanner1D::TakeBarcode() {
  request_.triggered = false;
  if (kind_ == EngineKind::kSsi) return ssi_.SsiFetchDecode();
  return serial_.TakeBarcode();
}

void Scanner1D::Close() {
  if (kind_ == EngineKind::kSsi) return ssi_.SsiClose();
  serial_.Close();
  VibratorOff();
  FreeScanKey();
}

bool Scanner1D::OpenForWaiting() { return PowerUp() && serial_.OpenForWaiting(); }

int Scanner1D::CloseAfterWaiting() {
  serial_.Close();
  return SwitchVibrator(0);
}

bool Scanner1D::PowerUp() {
  constexpr DWORD kSettlingTime = 70;
  if (serial_.IsOpen() || ssi_.IsOpen()) return false;
  ScanEnginePowerUp();
  request_.triggered = false;  // Powering up has released it.
  Sleep(kSettlingTime);
  return true;
}

}  // namespace ov410::platform
