#pragma once

#include <ctime>

namespace wince::control {

// Sets the date and time, which from then on advance with the tick count. Until then they are the
// host's.
void SetWallClock(std::time_t now);

}  // namespace wince::control
