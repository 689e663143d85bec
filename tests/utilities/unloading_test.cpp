// The threads of the device services, in both libraries that have them.

#include <ov410/ov410lib.h>
#include <ov410/ovutil.h>

#include <optional>

#include "common/loaded_library.h"
#include "tests/support/terminal_test.h"
#include "wince/control/board.h"
#include "wince/control/power.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using namespace wince::control;

using ServiceUnloadingTest = TerminalTest;

struct RunningServices {
  RunningServices() {
    EXPECT_NE(OV410_FIND_EXPORT(platform, OV410_PowerNotifyEvent)(), nullptr);
    EXPECT_EQ(OV410_FIND_EXPORT(platform, OV410_RFKeyEvent)(), 0u);
    EXPECT_NE(OV410_FIND_EXPORT(utility, OV_PowerNotifyEvent)(), nullptr);
    EXPECT_EQ(OV410_FIND_EXPORT(utility, OV_VibratorTime)(5000), 1);
    EXPECT_EQ(RunningThreadCount(), 4u);
  }

  LoadedLibrary platform{u"OV410Lib.dll"};
  LoadedLibrary utility{u"OVUTIL.dll"};
};

// Each service thread holds its library, so freeing both waits for none of them, and the libraries
// stay with their services: the motor still stops on time.
TEST_F(ServiceUnloadingTest, FreeingWaitsForNoThreadAndLeavesTheServicesRunning) {
  InChildProcess([] {
    std::optional<RunningServices> services(std::in_place);
    const Stopwatch stopwatch;
    services.reset();
    EXPECT_EQ(stopwatch.Elapsed(), 0u);
    EXPECT_TRUE(IsLibraryLoaded(u"OV410Lib.dll") && IsLibraryLoaded(u"OVUTIL.dll"));
    EXPECT_EQ(RunningThreadCount(), 4u);
    Sleep(5100);
    EXPECT_EQ(TakeBoardTrace(), "809:1 809:0");
  });
}

// The notification services of both, stopped through a second load after the last free, in the
// middle of a resume or before their threads have even begun.
TEST_F(ServiceUnloadingTest, AHundredResumesAndUnloadsLeaveNoThreadAndNoHandle) {
  InChildProcess([] {
    const std::size_t handles = OpenHandleCount();
    for (int round = 0; round < 100; ++round) {
      {
        const LoadedLibrary platform(u"OV410Lib.dll");
        const LoadedLibrary utility(u"OVUTIL.dll");
        ASSERT_NE(OV410_FIND_EXPORT(platform, OV410_PowerNotifyEvent)(), nullptr);
        ASSERT_NE(OV410_FIND_EXPORT(utility, OV_PowerNotifyEvent)(), nullptr);
      }
      if (round % 2) Sleep(0);
      BroadcastPower(PBT_RESUME);
      OV410_FIND_EXPORT(LoadedLibrary(u"OV410Lib.dll"), OV410_PowerNotifyClose)();
      OV410_FIND_EXPORT(LoadedLibrary(u"OVUTIL.dll"), OV_PowerNotifyClose)();
      ASSERT_FALSE(IsLibraryLoaded(u"OV410Lib.dll") || IsLibraryLoaded(u"OVUTIL.dll"));
      ASSERT_EQ(RunningThreadCount(), 0u);
      ASSERT_EQ(OpenHandleCount(), handles);
    }
  });
}

TEST_F(ServiceUnloadingTest, ClosedServicesLeaveOnlyTheThreadsThatLastUntilTheProcessExits) {
  InChildProcess([] {
    {
      const RunningServices services;
      OV410_FIND_EXPORT(services.platform, OV410_PowerNotifyClose)();
      OV410_FIND_EXPORT(services.utility, OV_PowerNotifyClose)();
      EXPECT_EQ(RunningThreadCount(), 2u);
    }
    EXPECT_TRUE(IsLibraryLoaded(u"OV410Lib.dll"));  // The RF key's thread.
    EXPECT_TRUE(IsLibraryLoaded(u"OVUTIL.dll"));    // The vibrator's.
  });
}

TEST_F(ServiceUnloadingTest, AProcessThatExitsStopsTheMotor) {
  InChildProcess([] {
    ListenToBoard([](const BoardCall& call) { WriteDeviceFile(u"motor", {*call.sub_code}); });
    static const RunningServices* const never_freed = new RunningServices;
    EXPECT_TRUE(never_freed->utility);
    Sleep(10);
  });
  EXPECT_EQ(ReadDeviceFile(u"motor"), Hex("00"));
}

}  // namespace
}  // namespace ov410::test
