// All windows, message queues and timers of the process.
#pragma once

#include <windows.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "wince/src/dialogs.h"
#include "wince/src/scheduler.h"

namespace wince {

struct Window {
  std::u16string class_name;
  std::u16string text;
  WNDPROC procedure = nullptr;
  DWORD thread_id = 0;
  HWND parent = nullptr;
  HMENU menu = nullptr;  // For a child, its identifier.
  DWORD style = 0;
  RECT rectangle{};
  LONG_PTR user_data = 0;
  DialogState dialog{};
  bool being_destroyed = false;
};

// A message whose sender, on another thread, waits for the result.
struct SentMessage {
  MSG message{};
  std::optional<LRESULT> result;
};

struct MessageQueue {
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::deque<MSG> posted;
  std::optional<int> quit_code;

  // The sent messages whose procedures are running, innermost last.
  std::vector<std::shared_ptr<SentMessage>> being_answered;
};

struct Timer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  DWORD thread_id = 0;
  TIMERPROC procedure = nullptr;
  Time period{};
  Time due{};
};

struct Desktop {
  // Null, with the last error set, if there is no such window.
  Window* FindWindow(HWND handle);

  // Removes a window with its timers and posted messages.
  void ForgetWindow(HWND handle);

  // Removes all that a thread owns, and releases whoever is sending to it.
  void ForgetThread(DWORD thread_id);

  std::map<HWND, Window> windows;  // Oldest first.
  std::map<DWORD, MessageQueue> queues;
  std::vector<Timer> timers;
};

// The lock is the proof that the desktop may be touched.
Desktop& DesktopUnder(const SystemLock& lock);

}  // namespace wince
