// The exports for the CDMA modem.

#include <ov410/ov410lib.h>

#include "common/guarded.h"
#include "platform/control/modem.h"

using namespace ov410;
using namespace ov410::platform;

int OV_CDMAGSM_OnOff(int on) { return PowerModem(on == 1); }
void OV410_CDMA_OnOff(int on) {
  Guarded([&] { SwitchModem(on); });
}
int OV410_CDMA_Level() { return Guarded(0, ReportModemState); }
int OV410_CDMA_RasReady() { return GuardedDone(PrepareModemForDialUp); }
int OV410_CDMA_RasClose() {
  return GuardedDone([] { SwitchModem(0); });
}
int OV_CDMA_Call(const WCHAR* number) {
  return Guarded(0, [&] { return DialVoiceCall(number); });
}
void OV410_CDMA_PhoneNo(WCHAR* number) {
  Guarded([&] { ReadPhoneNumber(number); });
}
