// The exports for the radios, the modem, the terminal's identity and its notifications.

#include <ov410/ov410lib.h>

#include "common/device/board.h"
#include "common/device/identity.h"
#include "common/device/power_notifier.h"
#include "common/device/wlan.h"
#include "common/guarded.h"
#include "common/shell.h"
#include "platform/control/bluetooth.h"
#include "platform/control/modem.h"
#include "platform/keys/rf_key.h"

using namespace ov410;
using namespace ov410::platform;

namespace {

PowerNotifier power_notifier(MSG_POWER_RESUMED);
RfKeyWatch rf_key_watch;

// For the exports that give 1 whatever came of their work.
template <typename Work>
int Done(Work&& work) noexcept {
  return Guarded(0, [&] {
    work();
    return 1;
  });
}

}  // namespace

int OV410_Bluetooth_Open_Check() {
  return Guarded(1, [] { return !HasBluetoothDriver(); });
}
int OV410_Bluetooth_Initialization() { return Done(InitializeBluetooth); }
int OV410_Bluetooth_OnOff(int on) {
  return Guarded(0, [&] { return SwitchBluetooth(on); });
}
int OV410_Bluetooth_Level() { return QueryBluetooth(); }

int OV410_WLAN_OnOff(int on) {
  return Guarded(0, [&] { return SwitchWlan(on == 1); });
}
int OV410_WLAN_Level() { return Guarded(0, QueryWlan); }

int OV_CDMAGSM_OnOff(int on) { return PowerModem(on == 1); }
void OV410_CDMA_OnOff(int on) {
  Guarded([&] { SwitchModem(on); });
}
int OV410_CDMA_Level() { return Guarded(0, ReportModemState); }
int OV410_CDMA_RasReady() { return Done(PrepareModemForDialUp); }
int OV410_CDMA_RasClose() {
  return Done([] { SwitchModem(0); });
}
int OV_CDMA_Call(const WCHAR* number) {
  return Guarded(0, [&] { return DialVoiceCall(number); });
}
void OV410_CDMA_PhoneNo(WCHAR* number) {
  Guarded([&] { ReadPhoneNumber(number); });
}

int OV410_SerialNo_Read(WCHAR* serial_number) {
  return Guarded(0, [&] { return ReadSerialNumber(serial_number); });
}
int OV410_DeviceID_Read(WCHAR* device_id) {
  return Guarded(0, [&] { return ReadDeviceId(device_id); });
}
int OV410_DeviceID_Earse() { return Board().Send(ControlCode::kEraseIdentity) != 0; }

int OV410_Registry_Save() {
  return Done(
      [] { OpenWithShell(nullptr, TEXT("\\Windows\\Hivesafe.exe"), ShowCommand::kNormal); });
}
int OV410_Registry_Delete() {
  return Done([] { DeleteFileW(TEXT("\\Flash Disk\\registry.dat")); });
}

HANDLE OV410_PowerNotifyEvent() {
  return Guarded(HANDLE{}, [] { return power_notifier.Start(); });
}
void OV410_PowerNotifyHWND(HWND window) { power_notifier.SetWindow(window); }
void OV410_PowerNotifyClose() {
  Guarded([] { power_notifier.Close(); });
}

DWORD OV410_RFKeyEvent() {
  return Guarded(DWORD{ERROR_NOT_ENOUGH_MEMORY}, [] { return rf_key_watch.Start(); });
}
