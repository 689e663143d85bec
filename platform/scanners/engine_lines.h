// The four board lines on which every barcode engine hangs, and the sequences that drive them.
#pragma once

#include "common/device/board.h"

namespace ov410::platform {

inline constexpr Line kSupplyLine = Line::kFfgp2;
inline constexpr Line kTriggerLine = Line::kFfgp12;   // Low while the trigger is pulled.
inline constexpr Line kPowerDownLine = Line::kFfgp8;  // The engine raises it while it sleeps.
inline constexpr Line kWakeUpLine = Line::kFfgp11;    // A low pulse wakes the engine.

// These give the line result.
int SupplyOn();
int SupplyOff();
int PullTrigger();
int ReleaseTrigger();
int SetWakeUp();
int ClearWakeUp();

bool EngineIsPowered();
bool EngineIsAsleep();

// Whether the module configuration says that the 1D engine speaks SSI.
bool HasSsiEngine();

// Powers the imager and wakes it. Gives false if either has not happened after 3 s.
bool ImagerPowerUp();

// Pulses the wake-up line for as long as the imager sleeps. Gives false after 3 s of that.
bool WakeImager();

// For both kinds of 1D engine.
void ScanEnginePowerUp();

// For the framed engine. Powering down gives the last line result.
void NewScanPowerUp();
int NewScanPowerDown();

}  // namespace ov410::platform
