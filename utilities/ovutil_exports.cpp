#include <ov410/ovutil.h>

#include "common/device/configuration.h"
#include "common/device/controls.h"
#include "common/device/identity.h"
#include "common/device/key_emulation.h"
#include "common/device/power_notifier.h"
#include "common/device/sound.h"
#include "common/device/wlan.h"
#include "common/guarded.h"
#include "common/text.h"
#include "utilities/power_lines.h"
#include "utilities/timed_vibrator.h"

using namespace ov410;
using namespace ov410::utilities;

namespace {

constexpr WideView kLibraryVersion = TEXT("1.1");

PowerNotifier power_notifier(OV_MSG_POWERON);
TimedVibrator timed_vibrator;

// This library has four OS keys, and leaves the values of the others alone.
constexpr int kLastOsKey = 4;

}  // namespace

void OV_DLL_Version(WCHAR* version) {
  CopyText(kLibraryVersion, version, kLibraryVersion.size() + 1);
}
DWORD OV_GetSysModule(const WCHAR* name) {
  return Guarded(DWORD{0}, [&] { return ModuleValue(name); });
}
int OV_SerialNo_Read(WCHAR* serial_number) {
  return Guarded(0, [&] { return ReadSerialNumber(serial_number); });
}

int OV_COM9_UHF_CRADLE(int target) { return RouteSharedUart(target); }
int OV_GPS_Mode(int target) { return SelectExternalUart(target); }
int OV_LCDBrightCtl(int level) { return SetLcdBrightness(level); }
int OV_KeyPadBackLightOnOff(int on) { return SwitchKeypadBacklight(on); }
int OV_CameraFlash(int on) { return SwitchCameraFlash(on); }
int OV_Reboot() { return Reboot(); }

int OV_LCDBrightLevel() { return QueryLcdBrightness(); }
int OV_FN_FuncKey() { return QueryFnKey(); }
int OV_ChkGunDetect() { return QueryGunGrip(); }

int OV_GPS_Power(int on) {
  return Guarded(0, [&] { return PowerGps(on); });
}
int OV_PogoPin1_Ctl(int level) {
  return Guarded(0, [&] { return ControlPogoPin1(level); });
}
int OV_PogoPin2_Ctl(int level) {
  return Guarded(0, [&] { return ControlPogoPin2(level); });
}
int OV_PogoPin3_Ctl(int level) {
  return Guarded(0, [&] { return ControlPogoPin3(level); });
}

int OV_WLAN_OnOff(int on) {
  return Guarded(0, [&] { return SwitchWlan(on == 1); });
}
int OV_WLAN_Level() { return Guarded(0, QueryWlan); }

int OV_Vibrator(int on) { return SwitchVibrator(on); }
int OV_VibratorTime(DWORD milliseconds) {
  return Guarded(TimedVibrator::kFailed, [&] { return timed_vibrator.Vibrate(milliseconds); });
}
int OV_Volume(int level) {
  return Guarded(0, [&] { return SetVolume(level); });
}

LONG OV_OSKey1_HWND(HWND window) { return AssignOsKey(1, window, kLastOsKey); }
LONG OV_OSKey2_HWND(HWND window) { return AssignOsKey(2, window, kLastOsKey); }
LONG OV_OSKey3_HWND(HWND window) { return AssignOsKey(3, window, kLastOsKey); }
LONG OV_OSKey4_HWND(HWND window) { return AssignOsKey(4, window, kLastOsKey); }
LONG OV_OSKey1_HWND_Close() { return AssignOsKey(1, nullptr, kLastOsKey); }
LONG OV_OSKey2_HWND_Close() { return AssignOsKey(2, nullptr, kLastOsKey); }
LONG OV_OSKey3_HWND_Close() { return AssignOsKey(3, nullptr, kLastOsKey); }
LONG OV_OSKey4_HWND_Close() { return AssignOsKey(4, nullptr, kLastOsKey); }

HANDLE OV_PowerNotifyEvent() {
  return Guarded(HANDLE{}, [] { return power_notifier.Start(); });
}
void OV_PowerNotifyHWND(HWND window) { power_notifier.SetWindow(window); }
void OV_PowerNotifyClose() {
  Guarded([] { power_notifier.Close(); });
}
