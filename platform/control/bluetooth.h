#pragma once

namespace ov410::platform {

// Whether this is one of the boards whose radio is started through the driver "BTD0:".
bool HasBluetoothDriver();

// Switches the radio on, saves that, and starts the driver. Failures are shown in message boxes.
void InitializeBluetooth();

// Only 1 powers the radio, but any value except 0 is saved as "on". Gives false if saving failed,
// unless the driver was started.
bool SwitchBluetooth(int on);

int QueryBluetooth();

}  // namespace ov410::platform
