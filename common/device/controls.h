// The simple controls that both device libraries offer. They take their exports' arguments as they
// come, and give the board's result or, for a query, its answer.
#pragma once

#include "common/device/board.h"

namespace ov410 {

int RouteSharedUart(int target);
int SelectExternalUart(int target);
int SetLcdBrightness(int level);
int QueryLcdBrightness();
int SwitchKeypadBacklight(int on);
int SwitchCameraFlash(int on);
int SwitchVibrator(int on);
int QueryFnKey();
int QueryGunGrip();
int Reboot();

// Prepares `line`; then a low byte of 1 sets it and one of 0 clears it. Gives the last line result.
int ControlPogoPin(Line line, int level);

// Pogo pin 3 is STGP1, and the redirected boards do not have it.
int ControlPogoPin3(int level);

inline void VibratorOff() { SwitchVibrator(0); }

}  // namespace ov410
