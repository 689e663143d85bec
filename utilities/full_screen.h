#pragma once

#include <windows.h>

#include <optional>

namespace ov410::utilities {

// The work area and the shell's windows as they once were: enough to clear the screen of them, and
// to bring them back.
class ShellLayout {
 public:
  // Records the layout and, if the work area can be read, enlarges that to the whole screen.
  static ShellLayout RecordAndWiden();

  void EnterFullScreen() const;
  void Restore() const;

 private:
  class ShellWindow {
   public:
    ShellWindow() = default;
    explicit ShellWindow(const WCHAR* class_name);

    // These keep the recorded size, and do nothing for a window that was not found.
    void MoveTo(LONG x, LONG y) const;
    void MoveBack() const { MoveTo(rectangle_.left, rectangle_.top); }

    LONG height() const { return rectangle_.bottom - rectangle_.top; }

   private:
    HWND handle_ = nullptr;
    RECT rectangle_{};
  };

  // A work area that could not be read is never changed, since it could not be put back.
  std::optional<RECT> saved_work_area_;
  ShellWindow sip_window_;  // The input panel.
  ShellWindow sip_button_;
  ShellWindow task_bar_;
};

}  // namespace ov410::utilities
