// The port on which the serial UHF module answers, and the test for whether one is fitted.
#pragma once

#include "common/serial_port.h"

namespace ov410::uhfserial {

// Arguments of the platform library.
inline constexpr int kUartToRfSlot = 2;
inline constexpr int kConfigureSupply = 20;
inline constexpr int kSupplyOn = 22;
inline constexpr int kSupplyOff = 23;

// From switching the supply on until the module answers, in milliseconds.
inline constexpr DWORD kModuleStartTime = 3000;

// Opens COM9 at 115200 baud for bytes of any value, with empty queues, for reads as kReadWhatComes
// and writes with a limit. Gives false if anything fails. A port that only refused the speed is
// left open.
bool OpenModulePort(SerialPort& port);

// Whether the module answers the wake byte within 100 ms. The port must be free.
bool ProbeUhfModule();

}  // namespace ov410::uhfserial
