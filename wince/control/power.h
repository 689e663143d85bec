#pragma once

#include <pm.h>

namespace wince::control {

// Tells every queue that has asked for it; PBT_RESUME is the terminal waking from suspend.
void BroadcastPower(DWORD kind);

}  // namespace wince::control
