#include "platform/control/vibration.h"

#include <algorithm>

#include "common/device/controls.h"

namespace ov410::platform {

void VibrateAndWait(DWORD milliseconds) {
  constexpr DWORD kLongestVibration = 2000;
  SwitchVibrator(1);
  Sleep(std::min(milliseconds, kLongestVibration));
  VibratorOff();
}

}  // namespace ov410::platform
