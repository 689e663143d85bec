#include "platform/scanners/wait_window.h"

namespace ov410::platform {
namespace {

HWND CreateNotice() {
  constexpr DWORD kStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | SS_CENTER | SS_CENTERIMAGE;
  return CreateWindowExW(
      WS_EX_TOPMOST, TEXT("static"), TEXT("Wait for Scanner initial"), kStyle, /*x=*/20,
      /*y=*/140, /*width=*/210, /*height=*/47, nullptr, nullptr, nullptr, nullptr);
}

HFONT CreateNoticeFont() {
  LOGFONTW font{};
  font.lfHeight = 20;
  font.lfWeight = FW_BOLD;
  font.lfCharSet = DEFAULT_CHARSET;
  return CreateFontIndirectW(&font);
}

}  // namespace

WaitWindow::WaitWindow() : window_(CreateNotice()), font_(CreateNoticeFont()) {
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  SendMessageW(window_, WM_SETFOCUS, 0, 0);
}

WaitWindow::~WaitWindow() {
  DestroyWindow(window_);
  DeleteObject(font_);
}

}  // namespace ov410::platform
