// Time, as tests and simulated devices control it.
#pragma once

#include <windows.h>

#include <functional>

namespace wince::control {

// Switches the process to the virtual clock, for good; call it before anything waits.
//
// That clock stands still while any thread runs. When all of them wait in the layer it jumps to the
// next deadline and wakes that one thread; equal deadlines are served in the order in which the
// waits began, so Sleep(0) returns when every other thread has come to rest. If all wait and no
// deadline is left, the process aborts with a report of the deadlock.
//
// The clock cannot see the outside world: a port on a real tty needs the real clock.
void UseVirtualClock();

// Runs `action` after the delay, on the one thread that serves all such actions in order. An action
// must not wait. On the virtual clock even one without a delay runs only when all threads wait.
void After(DWORD milliseconds, std::function<void()> action);

}  // namespace wince::control
