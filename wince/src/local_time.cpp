/*
 * Gives the local time in whole seconds, read from the host's clock until SetWallClock is called
 * and from then on from a stored start reading plus Now().
 */
#include <windows.h>

#include <atomic>
#include <ctime>

#include "wince/control/wall_clock.h"
#include "wince/src/scheduler.h"

namespace wince {
namespace {

// The wall clock's reading when the terminal started; kNever while it follows the host's.
std::atomic<Time> wall_clock_at_start = kNever;

std::time_t WallClock() {
  const Time at_start = wall_clock_at_start;
  if (at_start == kNever) return std::time(nullptr);
  return std::chrono::duration_cast<std::chrono::seconds>(at_start + Now()).count();
}

}  // namespace

void control::SetWallClock(std::time_t now) {
  // Less Now(), which WallClock adds back: set to 1000 s when Now() is 40 s, it stores 960 s.
  wall_clock_at_start = std::chrono::seconds(now) - Now();
}

}  // namespace wince

void GetLocalTime(SYSTEMTIME* time) {
  const std::time_t now = wince::WallClock();
  std::tm local{};
  localtime_r(&now, &local);
  time->wYear = local.tm_year + 1900;
  time->wMonth = local.tm_mon + 1;
  time->wDayOfWeek = local.tm_wday;
  time->wDay = local.tm_mday;
  time->wHour = local.tm_hour;
  time->wMinute = local.tm_min;
  time->wSecond = local.tm_sec;
  time->wMilliseconds = 0;
}
