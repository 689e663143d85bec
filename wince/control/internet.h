// Link with libwininet.so to use this.
#pragma once

#include <chrono>

namespace wince::control {

// Changes how long a server may stall, in real time.
void SetStallLimit(std::chrono::milliseconds limit);

}  // namespace wince::control
