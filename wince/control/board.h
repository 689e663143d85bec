// The simulated board behind KernelIoControl, and its battery.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

namespace wince::control {

struct BoardCall {
  DWORD code = 0;
  std::optional<BYTE> sub_code;  // Nothing for a call without input.
  DWORD tick_count = 0;
};

// The calls made since the last time this was asked, oldest first.
std::vector<BoardCall> TakeBoardCalls();

// Fixes the answer to a query. Without one, a line or switch reads back what was last set.
void SetBoardAnswer(DWORD code, BYTE sub_code, BYTE answer);

// Tells `listener` of every later call, on the caller's thread, once the board has acted on it.
void ListenToBoard(std::function<void(const BoardCall&)> listener);

void SetBatteryPercent(BYTE percent);

}  // namespace wince::control
