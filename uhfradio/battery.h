#pragma once

#include "common/battery.h"

namespace ov410::uhfradio {

// Too low to transmit.
inline bool IsBatteryLow() { return BatteryPercent() < 10; }

}  // namespace ov410::uhfradio
