// The exports for the engines' lines, the scan key, the 1D engine and the framed engine.

#include <ov410/ov410lib.h>

#include <optional>

#include "common/guarded.h"
#include "platform/scanners/engine_lines.h"
#include "platform/scanners/framed_engine.h"
#include "platform/scanners/keyboard_wedge.h"
#include "platform/scanners/scanner_1d.h"

using namespace ov410;
using namespace ov410::platform;

namespace {

static_assert(OV410_1D_TEXT_SIZE > kLongestLine && OV410_NEWSCAN_FRAME_SIZE == kLongestFrame);

// Callers' name buffers hold OV410_1D_NAME_SIZE characters, and the SSI engine has longer names.
std::optional<Barcode> FitForResultBuffers(std::optional<Barcode> barcode) {
  if (barcode && barcode->name.size() >= OV410_1D_NAME_SIZE) {
    barcode->name.resize(OV410_1D_NAME_SIZE - 1);
  }
  return barcode;
}

Scanner1D scanner;
FramedEngine framed_engine;

}  // namespace

int OV410_FFVcc(int sub_code) { return Board().OperateBySubCode(kSupplyLine, sub_code); }
int OV410_FFTrigger(int sub_code) { return Board().OperateBySubCode(kTriggerLine, sub_code); }
int OV410_FFPowerDown(int sub_code) { return Board().OperateBySubCode(kPowerDownLine, sub_code); }
int OV410_FFWakeUp(int sub_code) { return Board().OperateBySubCode(kWakeUpLine, sub_code); }
int OV410_2DVcc(int sub_code) { return OV410_FFVcc(sub_code); }
int OV410_2DTrigger(int sub_code) { return OV410_FFTrigger(sub_code); }
int OV410_2DPowerDown(int sub_code) { return OV410_FFPowerDown(sub_code); }
int OV410_2DWakeUp(int sub_code) { return OV410_FFWakeUp(sub_code); }

LONG OV410_SetEmulKey(HWND window, int os_key) {
  return Guarded(LONG{ERROR_NOT_ENOUGH_MEMORY}, [&] { return SetEmulKey(window, os_key); });
}

int OV410_1D_TC_Open() {
  return Guarded(false, [] { return scanner.Open(); });
}
void OV410_1D_TC_HWND(HWND window) {
  Guarded([&] { scanner.SetNotifyWindow(window); });
}
int OV410_1D_TC_ScanStart() { return scanner.StartScan(); }
int OV410_1D_TC_EmlStart() { return scanner.StartKeyEmulation(); }
void OV410_1D_TC_ScanStop() { scanner.StopScan(); }
int OV410_1D_TC_Result(WCHAR* text, WCHAR* name, WCHAR* letter) {
  const ResultBuffers buffers{text, name, letter};
  return buffers.AllGiven() && Guarded(false, [&] {
           return buffers.FillOrWipe(FitForResultBuffers(scanner.TakeBarcode()), OV410_1D_TEXT_SIZE,
                                     OV410_1D_NAME_SIZE);
         });
}
void OV410_1D_TC_Close() {
  Guarded([] { scanner.Close(); });
}

int OV410_1D_Scan_Open() {
  return Guarded(false, [] { return scanner.OpenForWaiting(); });
}
int OV410_1D_Scan_SetTimeout(DWORD milliseconds) {
  return scanner.serial().SetReadTimeout(milliseconds);
}
DWORD OV410_1D_Scan_GetTimeout() { return scanner.serial().read_timeout(); }
void OV410_1D_Scan_LedDisplay() {}
int OV410_1D_Scan_Result(WCHAR* text, WCHAR* name, WCHAR* letter) {
  const ResultBuffers buffers{text, name, letter};
  return buffers.AllGiven() && Guarded(false, [&] {
           return buffers.Fill(FitForResultBuffers(scanner.serial().ScanAndWait()));
         });
}
int OV410_1D_Scan_Close() {
  return Guarded(0, [] { return scanner.CloseAfterWaiting(); });
}

int Scanner_PortOpen_NewScan(HWND window) {
  return Guarded(false, [&] { return framed_engine.Open(window); });
}
int Scanner_PortClose_NewScan() {
  return Guarded(0, [] { return framed_engine.Close(); });
}
void Scanner_TX_NewScan(int command) {
  Guarded([&] { framed_engine.SendCommand(static_cast<std::uint8_t>(command)); });
}
int Scanner_ACK_NewScan() {
  return Guarded(false, [] { return framed_engine.SendAck(); });
}
int Scanner_ABORT_NewScan() {
  return Guarded(false, [] { return framed_engine.SendAbort(); });
}
void Scanner_AutoSync_NewScan() {
  Guarded([] { framed_engine.SendSynchronisation(); });
}
