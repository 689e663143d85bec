#pragma once

#include <windows.h>

namespace ov410 {

// Dispatches the messages that wait in this thread's queue, which runs the application's window
// procedures. A quit request is left for the application's own loop, and the result is then false.
inline bool DispatchWaitingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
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
