#pragma once

#include <windows.h>

namespace ov410 {

// The battery's charge; 255 if the system cannot tell.
inline int BatteryPercent() {
  constexpr int kUnknown = 255;
  SYSTEM_POWER_STATUS_EX status{};
  return GetSystemPowerStatusEx(&status, TRUE) ? status.BatteryLifePercent : kUnknown;
}

}  // namespace ov410
