// The threads of the device services, in both libraries that have them.

#include <ov410/ov410lib.h>
#include <ov410/ovutil.h>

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

TEST_F(ServiceUnloadingTest, UnloadingEndsEveryThreadAndStopsTheMotor) {
  const std::size_t handles = OpenHandleCount();
  const Stopwatch stopwatch;
  for (int round = 0; round < 100; ++round) {
    {
      const RunningServices services;
      if (round % 2) Sleep(0);  // Otherwise the threads may not even have begun.
      BroadcastPower(PBT_RESUME);
    }
    ASSERT_EQ(TakeBoardTrace(), "809:1 809:0");
    ASSERT_EQ(RunningThreadCount(), 0u);
    ASSERT_EQ(OpenHandleCount(), handles);
    ASSERT_FALSE(IsLibraryLoaded(u"OV410Lib.dll") || IsLibraryLoaded(u"OVUTIL.dll"));
  }
  EXPECT_EQ(stopwatch.Elapsed(), 0u);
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
