// An application's window and message loop.
#pragma once

#include <windows.h>

#include <functional>
#include <ostream>
#include <vector>

namespace ov410::test {

struct Message {
  UINT id = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;

  bool operator==(const Message&) const = default;
};

void PrintTo(const Message& message, std::ostream* out);

// A window of the constructing thread that keeps the messages it gets, from WM_USER up.
class TestWindow {
 public:
  explicit TestWindow(const WCHAR* title = u"", const WCHAR* class_name = u"TestWindow");
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND handle() const { return handle_; }

  // Runs `handler` inside the window procedure for each of those messages.
  void OnMessage(std::function<void(const Message&)> handler) { handler_ = std::move(handler); }

  // Runs the message loop for that long, then gives the messages since the last time.
  std::vector<Message> TakeMessages(DWORD milliseconds = 0);

 private:
  static LRESULT Procedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam);

  HWND handle_;
  std::function<void(const Message&)> handler_;
  std::vector<Message> messages_;
};

// Runs this thread's message loop for that long, and through what is due at the very end.
void PumpFor(DWORD milliseconds);

// Runs the loop until `done` holds, which is asked after each message and every 10 ms. Gives false
// if that takes longer than the limit.
[[nodiscard]] bool PumpUntil(const std::function<bool()>& done, DWORD limit = 30'000);

}  // namespace ov410::test
