#include "utilities/full_screen.h"

namespace ov410::utilities {
namespace {

constexpr RECT kFullScreen = {0, 0, 240, 320};

void SetWorkArea(RECT area) {
  SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, SPIF_UPDATEINIFILE);
}

}  // namespace

ShellLayout::ShellWindow::ShellWindow(const WCHAR* class_name) {
  const HWND found = FindWindowW(class_name, nullptr);
  if (found && GetWindowRect(found, &rectangle_)) handle_ = found;
}

void ShellLayout::ShellWindow::MoveTo(LONG x, LONG y) const {
  if (handle_) MoveWindow(handle_, x, y, rectangle_.right - rectangle_.left, height(), FALSE);
}

ShellLayout ShellLayout::RecordAndWiden() {
  ShellLayout layout;
  if (RECT area{}; SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
    layout.saved_work_area_ = area;
    SetWorkArea(kFullScreen);
  }
  layout.sip_window_ = ShellWindow(TEXT("SipWndClass"));
  layout.sip_button_ = ShellWindow(TEXT("MS_SIPBUTTON"));
  layout.task_bar_ = ShellWindow(TEXT("HHTaskBar"));
  return layout;
}

void ShellLayout::EnterFullScreen() const {
  if (saved_work_area_) SetWorkArea(kFullScreen);
  task_bar_.MoveTo(0, kFullScreen.bottom);
  sip_window_.MoveTo(0, kFullScreen.bottom - sip_window_.height());
  sip_button_.MoveTo(0, kFullScreen.bottom);
}

void ShellLayout::Restore() const {
  if (saved_work_area_) SetWorkArea(*saved_work_area_);
  task_bar_.MoveBack();
  sip_button_.MoveBack();
  const RECT area = saved_work_area_.value_or(kFullScreen);
  sip_window_.MoveTo(area.left, area.bottom - sip_window_.height() - task_bar_.height());
}

}  // namespace ov410::utilities
