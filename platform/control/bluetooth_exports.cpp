// The exports for the Bluetooth radio.

#include <ov410/ov410lib.h>

#include "common/guarded.h"
#include "platform/control/bluetooth.h"

using namespace ov410;
using namespace ov410::platform;

int OV410_Bluetooth_Open_Check() {
  return Guarded(1, [] { return !HasBluetoothDriver(); });
}
int OV410_Bluetooth_Initialization() { return GuardedDone(InitializeBluetooth); }
int OV410_Bluetooth_OnOff(int on) {
  return Guarded(0, [&] { return SwitchBluetooth(on); });
}
int OV410_Bluetooth_Level() { return QueryBluetooth(); }
