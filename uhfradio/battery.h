#pragma once

#include <windows.h>

namespace ov410::uhfradio {

inline int BatteryPercent() {
  constexpr int kUnknown = 255;
  SYSTEM_POWER_STATUS_EX status{};
  return GetSystemPowerStatusEx(&status, TRUE) ? status.BatteryLifePercent : kUnknown;
}

// Too low to transmit.
inline bool IsBatteryLow() { return BatteryPercent() < 10; }

}  // namespace ov410::uhfradio
