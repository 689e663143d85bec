/*
 * Gives a test a window whose procedure stores what arrives from WM_USER up, and loops that
 * deliver messages to it while time passes. The procedure finds its object through the window's
 * user data. Messages reach the store only while the owning thread pumps or waits in a call that
 * dispatches them.
 */
#include "tests/support/test_window.h"

#include <algorithm>
#include <utility>

#include "common/message_pump.h"
#include "common/stopwatch.h"

namespace ov410::test {

void PrintTo(const Message& message, std::ostream* out) {
  *out << "message " << message.id << " (" << message.wparam << ", " << message.lparam << ")";
}

TestWindow::TestWindow(const WCHAR* title, const WCHAR* class_name) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = Procedure;
  window_class.lpszClassName = class_name;
  RegisterClassW(&window_class);
  handle_ =
      CreateWindowExW(0, class_name, title, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  // Messages that arrive during creation come before this pointer is set; they are below WM_USER,
  // so the procedure passes them on without using it.
  SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TestWindow::~TestWindow() { DestroyWindow(handle_); }

std::vector<Message> TestWindow::TakeMessages(DWORD milliseconds) {
  PumpFor(milliseconds);
  return std::exchange(messages_, {});
}

LRESULT TestWindow::Procedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam) {
  if (id < WM_USER) return DefWindowProcW(window, id, wparam, lparam);
  auto& self = *reinterpret_cast<TestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  const Message message{id, wparam, lparam};
  self.messages_.push_back(message);
  if (self.handler_) self.handler_(message);
  return 0;
}

void PumpFor(DWORD milliseconds) {
  // The condition never holds, so this ends at the limit; with 0 it dispatches nothing, and the
  // last line does the work.
  static_cast<void>(PumpUntil([] { return false; }, milliseconds));
  Sleep(0);
  DispatchWaitingMessages();
}

bool PumpUntil(const std::function<bool()>& done, DWORD limit) {
  constexpr DWORD kPollInterval = 10;
  const Stopwatch stopwatch;
  while (!done()) {
    const DWORD left = stopwatch.LeftOf(limit);
    if (left == 0) return false;
    // One message is taken per round, so the wait must also return for those already queued, which
    // MWMO_INPUTAVAILABLE ensures.
    MsgWaitForMultipleObjectsEx(0, nullptr, std::min(left, kPollInterval), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  return true;
}

}  // namespace ov410::test
