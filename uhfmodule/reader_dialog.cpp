#include "uhfmodule/reader_dialog.h"
#include "common/text.h"

#include <ov410/kwan210lib.h>

#include <string_view>

namespace ov410::uhfmodule {
namespace {

// The name that asks for the terminal's built-in port, of which this library knows none.
constexpr WideView kBuiltInPort = TEXT("BYPDA");

// In milliseconds.
constexpr UINT kReceiveInterval = 10;
constexpr DWORD kModuleStartUpTime = 1000;

}  // namespace

ReaderDialog::ReaderDialog(CriticalSection& lock, DLGPROC procedure)
    : window_(procedure),
      log_(window_),
      link_(lock, log_, *this),
      settings_(link_),
      access_(link_, settings_, log_),
      inventory_(lock, link_, settings_, window_, log_) {}

bool ReaderDialog::Connect(const WCHAR* port_name) {
  if (!port_name || port_name == kBuiltInPort) return false;
  window_.StartTimer(InstanceWindow::kReceiveTimer, kReceiveInterval);
  // A window procedure can close the instance while the module is being set up.
  return link_.Open(port_name) && settings_.InitReader() && link_.IsOpen();
}

void ReaderDialog::Disconnect() { window_.StopTimer(InstanceWindow::kReceiveTimer); }

void ReaderDialog::ReaderSoftReset() {
  log_.Log("[ReaderSoftReset]\n");
  link_.SendControl(Control::kSoftReset);
}

void ReaderDialog::OnMessage(UINT message, WPARAM wparam) {
  switch (message) {
    case WM_TIMER:
      if (wparam == InstanceWindow::kInventoryTimer) inventory_.OnIntervalOver();
      if (wparam == InstanceWindow::kReceiveTimer) link_.ReceivePackets();
      break;
    case WM_COMMAND:
      if (wparam >> 16 == BN_CLICKED) log_.OnClick(static_cast<WORD>(wparam));
      break;
    case InstanceWindow::kRefreshMessage:
      window_.Refresh();
      break;
    case InstanceWindow::kTagsWaitingMessage:
      inventory_.DeliverTags();
      break;
    case KW_MSG_POWER_RESUMED:
      OnPowerResumed();
      break;
  }
}

void ReaderDialog::OnPowerResumed() {
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  Sleep(kModuleStartUpTime);
  settings_.Restore();
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  log_.Log("Reader Power is Re-Initialized.\n");
}

}  // namespace ov410::uhfmodule
