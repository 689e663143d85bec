// The drivers of OV410Lib share the board and are destroyed in no fixed order.

#include <ov410/ov410lib.h>

#include "common/loaded_library.h"
#include "common/stopwatch.h"
#include "simulator/imager.h"
#include "simulator/scripted_device.h"
#include "tests/support/terminal_test.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using EverythingRunningTest = TerminalTest;
using simulator::ScriptedDevice;

constexpr WCHAR kLibrary[] = u"OV410Lib.dll";

// Leaves each thread busy: a barcode is being typed and felt, and two answers have just arrived.
// The RF key's thread, which lasts until the process exits, is left out if asked.
void StartEverything(const LoadedLibrary& library, bool with_rf_key = true) {
  const auto engine = ScriptedDevice::AttachTo(1);
  const auto printer = ScriptedDevice::AttachTo(6);
  const auto reader = ScriptedDevice::AttachTo(9);
  const auto set = OV410_FIND_EXPORT(library, OV410_SetDWORDRegistry1DT);
  set(u"ResultType", 1);
  set(u"Vibrator", 1);

  ASSERT_TRUE(OV410_FIND_EXPORT(library, OV410_PowerNotifyEvent)());
  ASSERT_TRUE(OV410_FIND_EXPORT(library, OpenPrinter)(6));
  ASSERT_TRUE(OV410_FIND_EXPORT(library, OV410_RF1_Open)());
  ASSERT_TRUE(OV410_FIND_EXPORT(library, OV410_1D_TC_Open)());
  ASSERT_TRUE(OV410_FIND_EXPORT(library, OV410_2D_Open)());
  if (with_rf_key) OV410_FIND_EXPORT(library, OV410_RFKeyEvent)();
  OV410_FIND_EXPORT(library, OV410_2D_ScanStart)();
  OV410_FIND_EXPORT(library, OV410_RF1_UID_Read)();
  OV410_FIND_EXPORT(library, OV410_1D_TC_EmlStart)();
  TakeBoardTrace();

  engine->Send(Ascii("12345\r"));
  Sleep(100);
  ASSERT_THAT(TakeBoardTrace(), testing::EndsWith("809:1"));
  reader->Send(Ascii("E0040100A1B2C3D4\n"));
  printer->Send(Ascii("%TRACK\r"));
}

// Each thread holds the library, so freeing it there leaves it whole.
TEST_F(EverythingRunningTest, FreeingLeavesTheLibraryWithItsThreads) {
  InChildProcess([] {
    LoadedLibrary library(kLibrary);
    StartEverything(library);
    const std::size_t threads = wince::control::RunningThreadCount();
    const Stopwatch stopwatch;
    EXPECT_TRUE(library.Free());
    EXPECT_EQ(stopwatch.Elapsed(), 0u);
    Sleep(100);
    EXPECT_TRUE(wince::control::IsLibraryLoaded(kLibrary));
    EXPECT_EQ(wince::control::RunningThreadCount(), threads);
  });
}

TEST_F(EverythingRunningTest, ClosingEverythingAndUnloadingLeavesNothing) {
  InChildProcess([] {
    simulator::TheImager();  // It has a handle of its own, and stays.
    const std::size_t handles = wince::control::OpenHandleCount();
    {
      LoadedLibrary library(kLibrary);
      StartEverything(library, false);
      OV410_FIND_EXPORT(library, OV410_PowerNotifyClose)();
      OV410_FIND_EXPORT(library, ClosePrinter)();
      OV410_FIND_EXPORT(library, OV410_RF1_Close)();
      OV410_FIND_EXPORT(library, OV410_1D_TC_Close)();
      OV410_FIND_EXPORT(library, OV410_2D_Close)();
    }
    EXPECT_FALSE(wince::control::IsLibraryLoaded(kLibrary));
    EXPECT_EQ(wince::control::RunningThreadCount(), 0u);
    EXPECT_EQ(wince::control::OpenHandleCount(), handles);
    EXPECT_THAT(TakeBoardTrace(), testing::HasSubstr("809:0"));
  });
}

TEST_F(EverythingRunningTest, TheProcessCanExit) {
  InChildProcess([] {
    static const LoadedLibrary* const never_freed = new LoadedLibrary(kLibrary);
    StartEverything(*never_freed);
  });
}

}  // namespace
}  // namespace ov410::test
