// What each library costs while its port is open and the device has nothing to say.

#include <ov410/kwan210lib.h>
#include <ov410/ov410lib.h>
#include <ov410/ov410uhf.h>
#include <ov410/ovksuhf.h>
#include <ov410/ovutil.h>
#include <ov410/rfgate.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "common/hex.h"
#include "common/message_pump.h"
#include "common/registry_key.h"
#include "common/stopwatch.h"
#include "simulator/kwan_module.h"
#include "simulator/scripted_device.h"

namespace {

using namespace ov410;

// In milliseconds, for each case; with nine cases a full run takes some 18 seconds.
constexpr DWORD kMeasuringTime = 2000;
constexpr double kMostPercent = 1;

// A legacy reader that answers the version query and then never sees a tag.
bool StartLegacyReading() {
  // The port number must agree with PORT below, which names the same port to the library.
  simulator::ScriptedDevice::AttachTo(6)->Always(*ParseHex(u"050000D893"),
                                                 *ParseHex(u"0700005631F4B3"));
  auto key = RegistryKey::Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\RFID");
  key.SetString(u"FLAG", u"A");
  key.SetString(u"PORT", u"COM6:");
  key.SetDword(u"BAUDRATE", 9600);
  rfSetProtocol(1);
  // Reading starts only if the connection succeeded; the callback ignores whatever it is given.
  return rfConnection() && rfReadPortalID([](const BYTE*, int) {}, 0);
}

bool ConnectKwan() {
  simulator::KwanModule::AttachTo(8);
  return KwInstanceOpen() && KwConnect(u"COM8:");
}

// Each `open` also starts continuous reading where the case calls for it, and gives true only if
// every step succeeded. The lambdas capture nothing, so they convert to plain function pointers.
const struct {
  const char* name;
  bool (*open)();
  void (*close)();
} kCases[] = {
    {"OV410Lib, 1D engine", [] { return OV410_1D_TC_Open() != 0; }, [] { OV410_1D_TC_Close(); }},
    {"OV410Lib, framed engine", [] { return Scanner_PortOpen_NewScan(nullptr) != 0; },
     [] { Scanner_PortClose_NewScan(); }},
    {"OV410Lib, 13.56 MHz reader", [] { return OV410_RF1_Open() && OV410_RF1_UID_Read(); },
     [] { OV410_RF1_Close(); }},
    {"OV410Lib, printer", [] { return OpenPrinter(6) != 0; }, [] { ClosePrinter(); }},
    {"OV410UHF", [] { return OV410UHF_Open() && OV410UHF_ReadEPC_Continuous(); },
     [] { OV410UHF_Close(); }},
    {"OVKSUHF", [] { return OVKSUHF_PowerON() && OVKSUHF_Open(); }, [] { OVKSUHF_PowerOFF(); }},
    {"KWAN210LIB", ConnectKwan, [] { KwInstanceClose(); }},
    {"rfgate, reading", StartLegacyReading, [] { rfDisConnection(); }},
    {"OVUTIL, power notifications", [] { return OV_PowerNotifyEvent() != nullptr; },
     [] { OV_PowerNotifyClose(); }},
};

// std::clock() counts the CPU time of the whole process, so a library's worker threads are
// included. 20 ms of it over 2,000 ms gives 1 percent.
double PercentOfACoreInAMessageLoop() {
  const std::clock_t start = std::clock();
  const Stopwatch stopwatch;
  // A message ends the wait early, so the time left is worked out anew on each pass.
  while (const DWORD left = stopwatch.LeftOf(kMeasuringTime)) {
    MsgWaitForMultipleObjectsEx(0, nullptr, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    DispatchWaitingMessages();
  }
  const double milliseconds = 1000.0 * (std::clock() - start) / CLOCKS_PER_SEC;
  // Divided by the time that really passed, as the last wait or dispatch may overrun the measuring
  // time.
  return 100 * milliseconds / stopwatch.Elapsed();
}

}  // namespace

int main() {
  bool all_within_bound = true;
  for (const auto& c : kCases) {
    // A case that does not open ends the run at once, whereas one over the bound only marks it
    // failed, so the later cases are still measured and printed.
    if (!c.open()) {
      std::fprintf(stderr, "%s did not open.\n", c.name);
      return EXIT_FAILURE;
    }
    const double percent = PercentOfACoreInAMessageLoop();
    // Closed before the next case opens, so that its threads do not count in the next figure.
    c.close();
    std::printf("Idle: %-30s %.3f %% of a core\n", c.name, percent);
    all_within_bound &= percent < kMostPercent;
  }
  return all_within_bound ? EXIT_SUCCESS : EXIT_FAILURE;
}
