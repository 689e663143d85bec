#include "uhfmodule/instance_window.h"

#include <iterator>
#include <utility>

#include "common/bytes.h"
#include "common/stopwatch.h"
#include "common/text.h"

namespace ov410::uhfmodule {
namespace {

constexpr WPARAM kLogTextLimit = 4'294'967'294;

struct ItemLayout {
  InstanceWindow::Item id;
  WideView class_name;
  WideView text;
  DWORD style;
  short x, y, width, height;
};

constexpr DWORD kLogBoxStyle =
    ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_BORDER;

constexpr ItemLayout kItems[] = {
    {InstanceWindow::kLogBox, TEXT("edit"), TEXT(""), kLogBoxStyle, 7, 23, 125, 108},
    {InstanceWindow::kClearButton, TEXT("button"), TEXT("Clear"), BS_PUSHBUTTON, 82, 7, 50, 14},
    {InstanceWindow::kTraceCheckBox, TEXT("button"), TEXT("Com"), BS_AUTOCHECKBOX, 7, 7, 28, 16},
    {InstanceWindow::kLogCheckBox, TEXT("button"), TEXT("Msg"), BS_AUTOCHECKBOX, 40, 7, 29, 16},
};

template <typename Field>
void AppendField(Bytes& bytes, const Field& field) {
  Append(bytes, {reinterpret_cast<const std::uint8_t*>(&field), sizeof field});
}

void AppendName(Bytes& bytes, WideView name) {
  for (const WCHAR character : name) AppendField(bytes, character);
  AppendField(bytes, WCHAR{0});
}

Bytes DialogTemplate() {
  constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  constexpr WORD kFontPoints = 8;

  Bytes bytes;
  AppendField(bytes, DLGTEMPLATE{kStyle, 0, std::size(kItems), 0, -5, 138, 139});
  AppendName(bytes, TEXT(""));  // No menu,
  AppendName(bytes, TEXT(""));  // the usual class,
  AppendName(bytes, TEXT(""));  // and no title.
  AppendField(bytes, kFontPoints);
  AppendName(bytes, TEXT("Arial"));

  for (const ItemLayout& item : kItems) {
    while (bytes.size() % sizeof(DWORD) != 0) bytes.push_back(0);
    AppendField(bytes, DLGITEMTEMPLATE{item.style | WS_CHILD | WS_VISIBLE, 0, item.x, item.y,
                                       item.width, item.height, static_cast<WORD>(item.id)});
    AppendName(bytes, item.class_name);
    AppendName(bytes, item.text);
    AppendField(bytes, WORD{0});  // No creation data.
  }
  return bytes;
}

HWND CreateInstanceDialog(DLGPROC procedure) {
  const Bytes bytes = DialogTemplate();
  return CreateDialogIndirectParamW(nullptr, reinterpret_cast<const DLGTEMPLATE*>(bytes.data()),
                                    nullptr, procedure, 0);
}

}  // namespace

InstanceWindow::InstanceWindow(DLGPROC procedure) : handle_(CreateInstanceDialog(procedure)) {
  SendDlgItemMessageW(handle_, kLogBox, EM_LIMITTEXT, kLogTextLimit, 0);
}

void InstanceWindow::Destroy() const {
  if (IsOwnThread()) {
    DestroyWindow(handle_);
    return;
  }

  // Only its own thread can destroy a window, and that thread may not get round to it before the
  // library is unloaded. So the window is left to the system's procedure.
  SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcW));
  PostMessageW(handle_, WM_CLOSE, 0, 0);

  // Once the window has gone, its thread has also left the handler that it may have been in.
  constexpr DWORD kPatience = 500;
  constexpr DWORD kPollInterval = 5;
  for (const Stopwatch stopwatch; IsWindow(handle_) && stopwatch.Elapsed() < kPatience;) {
    Sleep(kPollInterval);
  }
}

void InstanceWindow::StartTimer(Timer timer, UINT milliseconds) {
  if (handle_) SetTimer(handle_, timer, milliseconds, nullptr);
}

void InstanceWindow::StopTimer(Timer timer) {
  if (handle_) KillTimer(handle_, timer);
}

void InstanceWindow::Show(bool shown) {
  shown_ = shown;
  Refresh();
}

void InstanceWindow::SetChecks(bool trace, bool log) {
  trace_checked_ = trace;
  log_checked_ = log;
  Refresh();
}

bool InstanceWindow::IsChecked(Item check_box) const {
  return SendDlgItemMessageW(handle_, check_box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void InstanceWindow::AppendText(WideView text) {
  text_due_ += text;
  Refresh();
}

void InstanceWindow::ClearText() {
  text_due_.clear();
  clear_due_ = true;
  Refresh();
}

void InstanceWindow::Refresh() {
  if (!IsOwnThread()) {
    if (!std::exchange(refresh_posted_, true)) PostMessageW(handle_, kRefreshMessage, 0, 0);
    return;
  }
  refresh_posted_ = false;

  ShowWindow(handle_, shown_ ? SW_SHOW : SW_HIDE);
  SendDlgItemMessageW(handle_, kTraceCheckBox, BM_SETCHECK, trace_checked_, 0);
  SendDlgItemMessageW(handle_, kLogCheckBox, BM_SETCHECK, log_checked_, 0);

  const HWND box = GetDlgItem(handle_, kLogBox);
  if (std::exchange(clear_due_, false)) SetWindowTextW(box, TEXT(""));
  if (text_due_.empty()) return;
  const int end = GetWindowTextLengthW(box);
  SendMessageW(box, EM_SETSEL, end, end);
  SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text_due_.c_str()));
  text_due_.clear();
}

}  // namespace ov410::uhfmodule
