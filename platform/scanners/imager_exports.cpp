// The exports for the 2D imager.

#include <ov410/ov410lib.h>

#include "common/device/key_emulation.h"
#include "common/guarded.h"
#include "common/text.h"
#include "platform/scanners/engine_lines.h"
#include "platform/scanners/imager.h"
#include "platform/scanners/keyboard_wedge.h"
#include "platform/scanners/symbologies.h"

using namespace ov410;
using namespace ov410::platform;

namespace {

static_assert(OV410_2D_TEXT_SIZE > IMAGER_MAX_TEXT);

BOOL ImagerAsyncCallback(DWORD event);

Imager imager(ImagerAsyncCallback);

BOOL ImagerAsyncCallback(DWORD event) {
  return Guarded(false, [&] { return imager.OnCaptureEnded(event); });
}

}  // namespace

int OV410_2D_Init() { return ImagerPowerUp() ? 0 : Imager::kNotReady; }
int OV410_2D_StatusCheck() { return WakeImager() ? 0 : Imager::kNotReady; }
int OV410_2D_WakeUpCTL() {
  ClearWakeUp();
  SetWakeUp();
  return 1;
}
void OV410_2D_Delay() { Sleep(Imager::kRecoveryTime); }

int hhp_open() {
  return Guarded(false, [] { return imager.Connect(); });
}
int hhp_close() {
  return Guarded(Imager::kNotReady, [] { return imager.Disconnect(); });
}

int OV410_2D_Open() {
  Guarded([] { PruneKeyEmulHandles(); });
  return OV410_2D_Scan_Open();
}
void OV410_2D_HWND(HWND window) { imager.SetNotifyWindow(window); }
int OV410_2D_ScanStart() {
  return Guarded(false, [] { return imager.StartScan(); });
}
int OV410_2D_EmlStart() {
  return Guarded(Imager::kNotReady, [] { return imager.StartKeyEmulation(); });
}
int OV410_2D_ScanStop() {
  return Guarded(Imager::kNotReady, [] { return imager.StopScan(); });
}
int OV410_2D_Result(WCHAR* text, WCHAR* name, WCHAR* identifier) {
  const ResultBuffers buffers{text, name, identifier};
  return buffers.AllGiven() &&
         buffers.FillOrWipe(imager.TakeBarcode(), OV410_2D_TEXT_SIZE, OV410_2D_NAME_SIZE);
}
int OV410_2D_Close() {
  Guarded(FreeScanKey);
  return OV410_2D_Scan_Close();
}

int OV410_2D_Scan_Open() {
  return Guarded(false, [] { return imager.Open(); });
}
void OV410_2D_Scan_SetTimeout(DWORD milliseconds) { imager.set_scan_timeout(milliseconds); }
DWORD OV410_2D_Scan_GetTimeout() { return imager.scan_timeout(); }
void OV410_2D_Scan_LedDisplay() {}
int OV410_2D_Scan_Result(WCHAR* text, WCHAR* name, WCHAR* identifier) {
  const ResultBuffers buffers{text, name, identifier};
  return buffers.AllGiven() && Guarded(false, [&] { return buffers.Fill(imager.ScanAndWait()); });
}
int OV410_2D_Scan_Close() {
  return Guarded(0, [] { return imager.Close(); });
}

int OV410_2D_Default() { return hhpSetConfigItemToDefaults(IMAGER_ITEM_ALL); }
int OV410_2D_PowerSaveMode() { return EnableImagerPowerSaving(); }

void OV410_2DGetSymbology(WCHAR identifier, WCHAR* name) {
  const WideView found = ImagerSymbologyName(identifier);
  if (!found.empty()) CopyText(found, name, OV410_2D_NAME_SIZE);
}
