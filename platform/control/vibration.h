#pragma once

#include <windows.h>

namespace ov410::platform {

// Vibrates for that long, but at most 2000 ms, and returns when it is over.
void VibrateAndWait(DWORD milliseconds);

}  // namespace ov410::platform
