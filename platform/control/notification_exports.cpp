// The exports that tell an application when the terminal resumes and when the RF key is pressed.

#include <ov410/ov410lib.h>

#include "common/device/power_notifier.h"
#include "common/guarded.h"
#include "platform/keys/rf_key.h"

using namespace ov410;
using namespace ov410::platform;

namespace {

PowerNotifier power_notifier(MSG_POWER_RESUMED);
RfKeyWatch rf_key_watch;

}  // namespace

HANDLE OV410_PowerNotifyEvent() {
  return Guarded(HANDLE{}, [] { return power_notifier.Start(); });
}
void OV410_PowerNotifyHWND(HWND window) { power_notifier.SetWindow(window); }
void OV410_PowerNotifyClose() {
  Guarded([] { power_notifier.Close(); });
}

DWORD OV410_RFKeyEvent() {
  return Guarded(DWORD{ERROR_NOT_ENOUGH_MEMORY}, [] { return rf_key_watch.Start(); });
}
