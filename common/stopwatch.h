#pragma once

#include <windows.h>

#include <algorithm>

namespace ov410 {

// Measures milliseconds from its construction, also across the wrap of the tick count.
class Stopwatch {
 public:
  DWORD Elapsed() const { return GetTickCount() - start_; }

  // What is left of a time limit; 0 once it has passed.
  DWORD LeftOf(DWORD limit) const { return limit - std::min(Elapsed(), limit); }

 private:
  DWORD start_ = GetTickCount();
};

}  // namespace ov410
