#pragma once

#include <windows.h>

#include "common/stopwatch.h"

namespace ov410 {

// Dispatches the messages that wait in this thread's queue, which runs the application's window
// procedures. A quit request is left for the application's own loop, and the result is then false.
// A slow handler can keep its timer due for ever, so a caller with a deadline gives a time limit.
inline bool DispatchWaitingMessages(DWORD time_limit = INFINITE) {
  const Stopwatch stopwatch;
  MSG message;
  while (stopwatch.LeftOf(time_limit) > 0 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return true;
}

}  // namespace ov410
