// Every library that starts a thread, with the thread's work ending after the application's last
// FreeLibrary: by itself, or stopped through a second load. Where the stop does not wait for the
// thread, as where the work ends by itself, the thread's hold is the last, and the library is
// unloaded on that thread. Either way nothing of it may be left.
//
// The RF key's thread, the smart module's and OVUTIL's vibrator last until the process exits, and
// keep their libraries until then.

#include <ov410/cenorbelras.h>
#include <ov410/ov410lib.h>
#include <ov410/ov410uhf.h>
#include <ov410/ov_uhf.h>
#include <ov410/ovksuhf.h>
#include <ov410/ovutil.h>

#include <array>
#include <ostream>

#include "common/loaded_library.h"
#include "simulator/imager.h"
#include "simulator/tag_field.h"
#include "tests/dialup/phone_book.h"
#include "tests/readerfront/front_test.h"
#include "tests/support/test_window.h"
#include "wince/control/dial_up.h"
#include "wince/control/process.h"
#include "wince/control/serial_device.h"

namespace ov410::test {
namespace {

using namespace wince::control;

constexpr DWORD kLongestEnding = 10'000;
constexpr DWORD kNoAnswer = 678;  // ERROR_NO_ANSWER of the Remote Access Service.

constexpr std::array kEveryLibrary = {u"OV410Lib.dll",
                                      u"OVUTIL.dll",
                                      u"rfgate.dll",
                                      u"OV410UHF.dll",
                                      u"OV_UHF.dll",
                                      u"OVKSUHF.dll",
                                      u"uhfrfid.dll",
                                      u"CeNorbelRas.dll",
                                      u"hhpImgrSdk.dll",
                                      u"\\Application\\NORBELRFID.dll",
                                      u"\\Application\\PZDRFID.dll"};

// The bytes of the serial UHF module on COM9: its wake byte and answer, and a continuous reading.
const Bytes kWake = Hex("00");
const Bytes kPing = Hex("7E 02 90 90 7D");
const Bytes kReadContinuously = Hex("7E 03 60 67 07 7D");
const Bytes kSerialTag = Hex("7E 0E A0") + Ascii("1000AAAA0001") + Hex("A0 7D");

// A window for the libraries that report to one; it lives as long as the child process.
HWND Window() {
  static TestWindow* const window = new TestWindow;
  return window->handle();
}

struct Row {
  const char* name;
  const WCHAR* library;
  // Attaches the devices, in the parent process.
  void (*prepare)();
  // Leaves work running that ends by itself, unless there is `stop`.
  void (*start)(const LoadedLibrary&);
  // Null where the work ends by itself; otherwise called on a second load of the library.
  void (*stop)(const LoadedLibrary&);
  int port = 0;                 // A COM port that the work has open; 0 for none.
  char reader_kind = 0;         // A module of rfgate, named as the registry names it.
  const WCHAR* held = nullptr;  // The library that the work holds, if not `library`.
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// ---- rfgate ----

void StartReading(const LoadedLibrary& front) {
  OV410_FIND_EXPORT(front, rfSetProtocol)(4);
  ASSERT_EQ(OV410_FIND_EXPORT(front, rfConnection)(), 1);
  OV410_FIND_EXPORT(front, rfReadPortalID)([](const BYTE*, int) {}, 0);
}

void Disconnect(const LoadedLibrary& front) { OV410_FIND_EXPORT(front, rfDisConnection)(); }

// ---- OV410Lib ----

void AttachEngine() { simulator::ScriptedDevice::AttachTo(1); }

void AttachSsiEngine() {
  SetModuleValue(u"1", 3);
  AttachEngine();
}

void AttachToCom9() { simulator::ScriptedDevice::AttachTo(9); }

void StartSerialScan(const LoadedLibrary& library) {
  ASSERT_EQ(OV410_FIND_EXPORT(library, OV410_1D_TC_Open)(), 1);
  ASSERT_EQ(OV410_FIND_EXPORT(library, OV410_1D_TC_ScanStart)(), 1);
}

void CloseSerialEngine(const LoadedLibrary& library) {
  OV410_FIND_EXPORT(library, OV410_1D_TC_Close)();
}

void StartFramedScan(const LoadedLibrary& library) {
  ASSERT_EQ(OV410_FIND_EXPORT(library, Scanner_PortOpen_NewScan)(Window()), 1);
  OV410_FIND_EXPORT(library, Scanner_TX_NewScan)(2);
}

void CloseFramedEngine(const LoadedLibrary& library) {
  OV410_FIND_EXPORT(library, Scanner_PortClose_NewScan)();
}

void StartImagerScan(const LoadedLibrary& library) {
  OV410_FIND_EXPORT(library, OV410_2D_HWND)(Window());
  ASSERT_EQ(OV410_FIND_EXPORT(library, OV410_2D_Open)(), 1);
  ASSERT_EQ(OV410_FIND_EXPORT(library, OV410_2D_ScanStart)(), 1);
}

void CloseImager(const LoadedLibrary& library) { OV410_FIND_EXPORT(library, OV410_2D_Close)(); }

void StartHfReader(const LoadedLibrary& library) {
  OV410_FIND_EXPORT(library, OV410_RFSUHF_HWND)(Window());
  ASSERT_EQ(OV410_FIND_EXPORT(library, OV410_RFSUHF_Open)(), 1);
  OV410_FIND_EXPORT(library, OV410_RFSUHF_UID_Read)();
}

void CloseHfReader(const LoadedLibrary& library) {
  OV410_FIND_EXPORT(library, OV410_RFSUHF_Close)();
}

void StartPrinter(const LoadedLibrary& library) {
  OV410_FIND_EXPORT(library, PrintSetHWND)(Window());
  ASSERT_EQ(OV410_FIND_EXPORT(library, OpenPrinter)(9), 1);
}

void ClosePrinterPort(const LoadedLibrary& library) { OV410_FIND_EXPORT(library, ClosePrinter)(); }

void StartPlatformServices(const LoadedLibrary& library) {
  ASSERT_NE(OV410_FIND_EXPORT(library, OV410_PowerNotifyEvent)(), nullptr);
}

void ClosePlatformServices(const LoadedLibrary& library) {
  OV410_FIND_EXPORT(library, OV410_PowerNotifyClose)();
}

// ---- OVUTIL ----

void StartUtilityServices(const LoadedLibrary& library) {
  ASSERT_NE(OV410_FIND_EXPORT(library, OV_PowerNotifyEvent)(), nullptr);
}

void CloseUtilityServices(const LoadedLibrary& library) {
  OV410_FIND_EXPORT(library, OV_PowerNotifyClose)();
}

// ---- OV410UHF, OV_UHF and OVKSUHF ----

void AttachSerialModule() {
  const auto module = simulator::ScriptedDevice::AttachTo(9);
  module->Always(kWake, kPing, 5);
  module->Always(kReadContinuously, kSerialTag, 5);
}

void StartSerialReading(const LoadedLibrary& library) {
  OV410_FIND_EXPORT(library, OV410UHF_HWND)(Window());
  ASSERT_EQ(OV410_FIND_EXPORT(library, OV410UHF_Open)(), 1);
  ASSERT_EQ(OV410_FIND_EXPORT(library, OV410UHF_ReadEPC_Continuous)(), 1);
}

void CloseSerialModule(const LoadedLibrary& library) {
  OV410_FIND_EXPORT(library, OV410UHF_Close)();
}

// With no tag in the field, a search gives up after its time.
void EmptyTheField() { simulator::TheTagField().Place({}); }

// A search for one tag that gives up after a second.
void StartRadioSearch(const LoadedLibrary& library) {
  ASSERT_EQ(OV410_FIND_EXPORT(library, OVKSUHF_PowerON)(), 1);
  ASSERT_EQ(OV410_FIND_EXPORT(library, OVKSUHF_Open)(), 1);
  OV410_FIND_EXPORT(library, OVKSUHF_SET_ScanTime)(1);
  ASSERT_EQ(OV410_FIND_EXPORT(library, OVKSUHF_ReadUID_TagSelect)('y', nullptr), 1);
}

void StartRadioReading(const LoadedLibrary& library) {
  ASSERT_EQ(OV410_FIND_EXPORT(library, OVKSUHF_PowerON)(), 1);
  ASSERT_EQ(OV410_FIND_EXPORT(library, OVKSUHF_Open)(), 1);
  ASSERT_EQ(OV410_FIND_EXPORT(library, OVKSUHF_ReadEPC_Continuous)(), 1);
}

// It wakes the worker, and does not wait for it.
void StopRadio(const LoadedLibrary& library) { OV410_FIND_EXPORT(library, OVKSUHF_Stop)(); }

// The same through the front, which has chosen the radio and frees it as it goes.
void StartSearchThroughTheFront(const LoadedLibrary& front) {
  ASSERT_EQ(OV410_FIND_EXPORT(front, OV_UHF_PowerON)(), 1);
  OV410_FIND_EXPORT(front, OV_UHF_HWND)(Window());
  ASSERT_EQ(OV410_FIND_EXPORT(front, OV_UHF_Open)(), 1);
  OV410_FIND_EXPORT(front, OV_UHF_SET_Timeout)(1);
  ASSERT_EQ(OV410_FIND_EXPORT(front, OV_UHF_ReadUID_TagSelect)('y', nullptr), 1);
}

void StartSerialReadingThroughTheFront(const LoadedLibrary& front) {
  ASSERT_EQ(OV410_FIND_EXPORT(front, OV_UHF_PowerON)(), 1);
  OV410_FIND_EXPORT(front, OV_UHF_HWND)(Window());
  ASSERT_EQ(OV410_FIND_EXPORT(front, OV_UHF_Open)(), 1);
  ASSERT_EQ(OV410_FIND_EXPORT(front, OV_UHF_ReadEPC_Continuous)(), 1);
}

// The front is gone by then, so the serial library is loaded again by itself.
void CloseSerialModuleBehindTheFront(const LoadedLibrary&) {
  CloseSerialModule(LoadedLibrary(u"OV410UHF.dll"));
}

// ---- CeNorbelRas ----

void AddDialUpEntry() { AddEntry(u"Depot"); }

void StartDial(const LoadedLibrary& library) {
  ASSERT_EQ(OV410_FIND_EXPORT(library, RasConnection)(Window()), 1);
}

void StartFailingDial(const LoadedLibrary& library) {
  SetDialError(kNoAnswer);
  StartDial(library);
}

// The monitor runs, and then the link is lost.
void StartLinkThatIsLost(const LoadedLibrary& library) {
  StartDial(library);
  Sleep(kDialTime + 500);
  DropLinks();
}

const Row kRows[] = {
    {"RfgateLegacy", u"rfgate.dll", nullptr, StartReading, Disconnect, 8, 'A'},
    {"RfgateStx", u"rfgate.dll", nullptr, StartReading, Disconnect, 8, 'M'},
    {"RfgateTilde", u"rfgate.dll", nullptr, StartReading, Disconnect, 8, 'N'},
    {"RfgateKwan", u"rfgate.dll", nullptr, StartReading, Disconnect, 8, 'm'},
    {"RfgateHostRadio", u"rfgate.dll", nullptr, StartReading, Disconnect, 0, 'n'},
    {"Serial1D", u"OV410Lib.dll", AttachEngine, StartSerialScan, CloseSerialEngine, 1},
    {"Ssi1D", u"OV410Lib.dll", AttachSsiEngine, StartSerialScan, CloseSerialEngine, 1},
    {"FramedEngine", u"OV410Lib.dll", AttachEngine, StartFramedScan, CloseFramedEngine, 1},
    {"Imager", u"OV410Lib.dll", nullptr, StartImagerScan, CloseImager},
    {"HfReader", u"OV410Lib.dll", AttachToCom9, StartHfReader, CloseHfReader, 9},
    {"Printer", u"OV410Lib.dll", AttachToCom9, StartPrinter, ClosePrinterPort, 9},
    {"PlatformServices", u"OV410Lib.dll", nullptr, StartPlatformServices, ClosePlatformServices},
    {"UtilityServices", u"OVUTIL.dll", nullptr, StartUtilityServices, CloseUtilityServices},
    {"OV410UHF", u"OV410UHF.dll", AttachSerialModule, StartSerialReading, CloseSerialModule, 9},
    {"OV_UHFSerial", u"OV_UHF.dll", AttachSerialModule, StartSerialReadingThroughTheFront,
     CloseSerialModuleBehindTheFront, 9, 0, u"OV410UHF.dll"},
    {"OV_UHFRadio", u"OV_UHF.dll", EmptyTheField, StartSearchThroughTheFront, nullptr, 0, 0,
     u"OVKSUHF.dll"},
    {"OVKSUHF", u"OVKSUHF.dll", EmptyTheField, StartRadioSearch, nullptr},
    {"OVKSUHFStopped", u"OVKSUHF.dll", nullptr, StartRadioReading, StopRadio},
    {"CeNorbelRasDial", u"CeNorbelRas.dll", AddDialUpEntry, StartFailingDial, nullptr},
    {"CeNorbelRasMonitor", u"CeNorbelRas.dll", AddDialUpEntry, StartLinkThatIsLost, nullptr},
};

bool NoLibraryLoaded() {
  return std::ranges::none_of(kEveryLibrary,
                              [](const WCHAR* name) { return IsLibraryLoaded(name); });
}

class EndingTest : public FrontTest, public testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    if (const char kind = GetParam().reader_kind) {
      Fit(kind);
      Remember(kind);
    }
    if (GetParam().prepare) GetParam().prepare();
  }
};

TEST_P(EndingTest, WorkThatEndsAfterTheLastFreeUnloadsTheLibraryAndLeavesNothing) {
  InChildProcess([] {
    const Row& row = GetParam();
    Window();
    simulator::TheImager();  // It has a handle of its own, and stays.
    const std::size_t handles = OpenHandleCount();
    {
      LoadedLibrary library(row.library);
      ASSERT_NO_FATAL_FAILURE(row.start(library));
      EXPECT_TRUE(library.Free());
    }
    EXPECT_TRUE(IsLibraryLoaded(row.held ? row.held : row.library)) << "The work holds it.";
    if (row.stop) row.stop(LoadedLibrary(row.library));

    EXPECT_TRUE(
        PumpUntil([] { return NoLibraryLoaded() && RunningThreadCount() == 0; }, kLongestEnding));
    EXPECT_TRUE(NoLibraryLoaded());
    EXPECT_EQ(RunningThreadCount(), 0u);
    EXPECT_EQ(OpenHandleCount(), handles);
    if (row.port) {
      EXPECT_FALSE(SettingsOfPort(row.port));
    }
  });
}

INSTANTIATE_TEST_SUITE_P(EveryLibrary, EndingTest, testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace ov410::test
