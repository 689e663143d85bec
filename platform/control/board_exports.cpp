// The exports for the board's lines and switches, module power and the UART routers.

#include <ov410/ov410lib.h>

#include "common/device/board.h"
#include "common/device/configuration.h"
#include "common/device/controls.h"
#include "common/guarded.h"
#include "common/text.h"
#include "platform/control/module_power.h"
#include "platform/control/vibration.h"

using namespace ov410;
using namespace ov410::platform;

namespace {

constexpr WideView kLibraryVersion = TEXT("2.1");

// Two control lines share a code. Each has a sub-code that clears it, and the next one sets it.
constexpr std::uint8_t kFirstControlLine = 16;
constexpr std::uint8_t kSecondControlLine = 18;

int SwitchControlLine(ControlCode code, std::uint8_t line, int on) {
  return Board().Send(code, on ? line + 1 : line);
}

}  // namespace

void OV410_DLL_Version(WCHAR* version) {
  CopyText(kLibraryVersion, version, kLibraryVersion.size() + 1);
}

DWORD OV410_GetSysModule(const WCHAR* name) {
  return Guarded(DWORD{0}, [&] { return ModuleValue(name); });
}

int OV410_FFGP2_Ctl(int sub_code) { return Board().OperateBySubCode(Line::kFfgp2, sub_code); }
int OV410_FFGP12_Ctl(int sub_code) { return Board().OperateBySubCode(Line::kFfgp12, sub_code); }
int OV410_FFGP8_Ctl(int sub_code) { return Board().OperateBySubCode(Line::kFfgp8, sub_code); }
int OV410_FFGP11_Ctl(int sub_code) { return Board().OperateBySubCode(Line::kFfgp11, sub_code); }
int OV410_STGP1_Ctl(int sub_code) {
  return Guarded(0, [&] { return ControlStgp1(sub_code); });
}
int OV410_STGP0_Ctl(int sub_code) {
  return Guarded(0, [&] { return ControlStgp0(sub_code); });
}

int OV410_SELSTUART(int target) { return RouteSharedUart(target); }
int OV410_SELExtUART(int target) { return SelectExternalUart(target); }
int OV410_CDMA_GPRS_COM_USE(int target) { return SelectExternalUart(target); }
int OV410_ExtUARTReset() { return Board().Send(ControlCode::kExternalUartReset); }

int OV410_RF1356_Power(int on) {
  return Guarded(0, [&] { return PowerHfReader(on); });
}
int OV410_GPS_Power(int on) {
  return Guarded(0, [&] { return PowerGps(on); });
}
int OV410_UHP900_Power(int on) {
  return Guarded(0, [&] { return PowerUhfModule(on); });
}
int OV410_UHF900_Power(int on) { return OV410_UHP900_Power(on); }
int OV_UHF_Power(int on) { return OV410_UHP900_Power(on); }
int OV820_GPS_HF_PWR(int on) {
  return Guarded(0, [&] { return PowerGpsAndHfReader(on); });
}
int OV410_PogoPin1_Ctl(int) { return 0; }
int OV410_PogoPin2_Ctl(int) { return 0; }
int OV410_PogoPin3_Ctl(int level) {
  return Guarded(0, [&] { return ControlPogoPin3(level); });
}

int OV410_LCDBrightCtl(int level) { return SetLcdBrightness(level); }
int OV410_LCDBrightLevel() { return QueryLcdBrightness(); }
int OV410_KeyPadBackLightOnOff(int on) { return SwitchKeypadBacklight(on); }
int OV410_CameraFlash(int on) { return SwitchCameraFlash(on); }
int OV410_LEDFirst(int value) { return value; }
int OV410_LEDSecond(int value) { return value; }

int OV410_VibratorONOFF(int on) { return SwitchVibrator(on); }
int OV410_AGP0OnOff(int on) { return SwitchVibrator(on); }
void OV410_VibratorTime(DWORD milliseconds) { VibrateAndWait(milliseconds); }

int OV410_CTL_01(int on) {
  return SwitchControlLine(ControlCode::kControlLines, kFirstControlLine, on);
}
int OV410_CTL_02(int on) {
  return SwitchControlLine(ControlCode::kControlLines, kSecondControlLine, on);
}
int OV410_CTL_03(int on) {
  return SwitchControlLine(ControlCode::kAuxiliaryLines, kFirstControlLine, on);
}
int OV410_CTL_04(int on) {
  return SwitchControlLine(ControlCode::kAuxiliaryLines, kSecondControlLine, on);
}

int OV410_SetUseIRDA(int mode) { return Board().Send(ControlCode::kIrda, mode); }
int OV410_SetUseBTUARTVcc(int on) {
  return Board().Switch(ControlCode::kBluetoothUartSupply, on == 1);
}
int OV410_BTGPEnable(int on) { return Board().Switch(ControlCode::kBluetoothGpio, on == 1); }
int OV410_BTGPDetect() { return Board().Query(ControlCode::kBluetoothGpio, kQueryState); }
int OV410_FN_FuncKey() { return QueryFnKey(); }
int OV410_ChkGunDetect() { return QueryGunGrip(); }
int OV410_Reboot() { return Reboot(); }
