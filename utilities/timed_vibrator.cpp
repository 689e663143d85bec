#include "utilities/timed_vibrator.h"

#include <algorithm>
#include <utility>

#include "common/device/controls.h"

namespace ov410::utilities {
namespace {

constexpr DWORD kLongestVibration = 5000;

}  // namespace

TimedVibrator::~TimedVibrator() {
  const Lock lock(lock_);
  closing_ = true;
  if (std::exchange(vibrating_, false)) VibratorOff();
}

TimedVibrator::Outcome TimedVibrator::Vibrate(DWORD milliseconds) {
  const Lock lock(lock_);
  if (closing_) return kFailed;

  // The thread lasts as long as this object, so Start has none to join while the lock is held.
  thread_.Start([this](const StopSignal& stop) { VibratorThread(stop); });
  if (!thread_.IsRunning()) return kFailed;

  const bool was_vibrating = std::exchange(vibrating_, true);
  SwitchVibrator(1);
  since_start_ = Stopwatch();
  duration_ = std::min(milliseconds, kLongestVibration);
  time_changed_.Set();
  return was_vibrating ? kRestarted : kStarted;
}

void TimedVibrator::VibratorThread(const StopSignal& stop) {
  while (!stop.Requested()) {
    const DWORD time_left = SwitchOffIfDue();
    // Should waiting fail, polling still stops the motor.
    if (stop.WaitFor(time_changed_.handle(), time_left) == WAIT_FAILED) {
      stop.Sleep(std::min(time_left, kPauseAfterFailure));
    }
  }
}

DWORD TimedVibrator::SwitchOffIfDue() {
  const Lock lock(lock_);
  if (!vibrating_) return INFINITE;
  if (const DWORD time_left = since_start_.LeftOf(duration_)) return time_left;
  VibratorOff();
  vibrating_ = false;
  return INFINITE;
}

}  // namespace ov410::utilities
