// The exports for the WLAN radio.

#include <ov410/ov410lib.h>

#include "common/device/wlan.h"
#include "common/guarded.h"

using namespace ov410;

int OV410_WLAN_OnOff(int on) {
  return Guarded(0, [&] { return SwitchWlan(on == 1); });
}
int OV410_WLAN_Level() { return Guarded(0, QueryWlan); }
