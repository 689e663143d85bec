#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "common/text.h"

namespace ov410::uhfmodule {

// The reader instance's dialog. It carries the timers and, when shown, is the debug window.
//
// It belongs to the thread that made it, but any thread may call. Nothing here sends a message to
// another thread, which might be waiting for the caller: from there a change is posted instead.
class InstanceWindow {
 public:
  enum Timer : UINT_PTR { kInventoryTimer = 101, kReceiveTimer = 102 };
  enum Item { kLogBox = 1000, kClearButton = 1001, kTraceCheckBox = 1002, kLogCheckBox = 1003 };

  // The window's procedure answers this message by calling Refresh.
  static constexpr UINT kRefreshMessage = WM_USER + 100;
  // And this one by handing the tags that other threads have received to the application.
  static constexpr UINT kTagsWaitingMessage = WM_USER + 101;

  // If the system has no window to give, everything here does nothing.
  explicit InstanceWindow(DLGPROC procedure);
  InstanceWindow(const InstanceWindow&) = delete;
  InstanceWindow& operator=(const InstanceWindow&) = delete;

  // Ends the window and its timers. From another thread this waits a moment for the window's own,
  // so hold no lock.
  void Destroy() const;

  HWND handle() const { return handle_; }
  bool IsOwnThread() const { return GetCurrentThreadId() == thread_id_; }

  void StartTimer(Timer timer, UINT milliseconds);
  void StopTimer(Timer timer);

  void Show(bool shown);
  bool shown() const { return shown_; }

  void SetChecks(bool trace, bool log);
  bool IsChecked(Item check_box) const;  // Only for the window's own thread.

  void AppendText(WideView text);
  void ClearText();

  // Brings the window up to date with the calls above.
  void Refresh();

 private:
  const DWORD thread_id_ = GetCurrentThreadId();
  const HWND handle_;

  bool shown_ = false;
  bool trace_checked_ = false;
  bool log_checked_ = false;
  bool clear_due_ = false;
  WideString text_due_;
  bool refresh_posted_ = false;
};

}  // namespace ov410::uhfmodule
