// The exports for the terminal's serial number and device ID.

#include <ov410/ov410lib.h>

#include "common/device/board.h"
#include "common/device/identity.h"
#include "common/guarded.h"

using namespace ov410;

int OV410_SerialNo_Read(WCHAR* serial_number) {
  return Guarded(0, [&] { return ReadSerialNumber(serial_number); });
}
int OV410_DeviceID_Read(WCHAR* device_id) {
  return Guarded(0, [&] { return ReadDeviceId(device_id); });
}
int OV410_DeviceID_Earse() { return Board().Send(ControlCode::kEraseIdentity) != 0; }
