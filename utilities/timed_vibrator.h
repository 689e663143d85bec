#pragma once

#include <windows.h>

#include "common/event.h"
#include "common/lock.h"
#include "common/stopwatch.h"
#include "common/worker_thread.h"

namespace ov410::utilities {

// Runs the vibrator for a time without blocking the caller. The motor is switched only under the
// lock that guards the time, so the end of one vibration can never swallow the start of the next.
class TimedVibrator {
 public:
  // The values are those of OV_VibratorTime.
  enum Outcome : int { kFailed = -1, kRestarted = 0, kStarted = 1 };

  ~TimedVibrator();  // Ends a vibration that is under way.

  // The motor stops that long from now, but at most 5000 ms, whatever was asked before. It is not
  // started if there is no thread to stop it.
  Outcome Vibrate(DWORD milliseconds);

 private:
  void VibratorThread(const StopSignal& stop);

  // Gives the time until the next look is due.
  DWORD SwitchOffIfDue();

  CriticalSection lock_;
  bool closing_ = false;
  bool vibrating_ = false;
  Stopwatch since_start_;
  DWORD duration_ = 0;

  Event time_changed_{Event::kAutoReset};
  WorkerThread thread_;
};

}  // namespace ov410::utilities
