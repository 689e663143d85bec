// The heart of the layer: one lock over everything that a thread can wait for, and the clock.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <mutex>

namespace wince {

// Time since the terminal started.
using Time = std::chrono::microseconds;
inline constexpr Time kNever = Time::max();

Time Now();

// The moment at which a wait of that length ends; kNever for INFINITE.
Time DeadlineAfter(DWORD milliseconds);

// Holds the system lock. Whoever gives it up first tries the condition of every waiting thread, so
// a change of state needs no notification, and a wake-up cannot be forgotten or lost.
//
// The lock is not recursive, and no code from outside the layer may run under it.
class SystemLock {
 public:
  using Condition = std::function<bool()>;

  SystemLock();
  ~SystemLock();

  // Waits until `condition` holds, and gives false if the deadline comes first.
  //
  // The condition is run under the lock by whichever thread changed something, and never again once
  // it has held. It may therefore take what it waited for, such as a count of a semaphore.
  bool WaitUntil(Time deadline, const Condition& condition);

  // As WaitUntil, but even with the deadline past it lets the other threads run first.
  bool YieldUntil(Time deadline, const Condition& condition);

 private:
  std::unique_lock<std::mutex> lock_;
};

// The virtual clock moves only when every thread that it knows of is waiting.
void NoteThreadStarted();
void NoteThreadEnded(const SystemLock& lock);

// A thread of the layer's waits, outside the system lock, for something that another process does.
// The clock goes on meanwhile, as for a thread that waits in the layer; but when nothing else is
// left to wait for, that is no deadlock, for the other process may still come.
void NoteOutsideWaitBegins(const SystemLock& lock);
void NoteOutsideWaitEnds(const SystemLock& lock);

}  // namespace wince
