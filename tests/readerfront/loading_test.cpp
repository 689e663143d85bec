#include <ov410/rfbridge.h>

#include "common/loaded_library.h"
#include "common/stopwatch.h"
#include "tests/readerfront/front_test.h"

namespace ov410::test {
namespace {

using namespace wince::control;

class Loading : public FrontTest, public testing::WithParamInterface<char> {
 protected:
  void SetUp() override {
    Fit(GetParam());
    Remember(GetParam());
  }

  static LoadedLibrary LoadAndConnect() {
    LoadedLibrary front(u"rfgate.dll");
    OV410_FIND_EXPORT(front, rfSetProtocol)(4);
    EXPECT_EQ(OV410_FIND_EXPORT(front, rfConnection)(), 1);
    return front;
  }
};
INSTANTIATE_TEST_SUITE_P(ReaderFront, Loading, AllKinds(), KindName);

TEST_P(Loading, AHundredReadingsDisconnectedAtAnyMomentAndUnloadedLeaveNothing) {
  if (device_) device_->Always(start_request_, {});
  const std::size_t handles = OpenHandleCount();
  for (int round = 0; round < 100; ++round) {
    const LoadedLibrary front = LoadAndConnect();
    OV410_FIND_EXPORT(front, rfReadPortalID)(OnTag, 0);
    PumpFor(round % 20);
    OV410_FIND_EXPORT(front, rfDisConnection)();
  }
  EXPECT_EQ(RunningThreadCount(), 0u);
  EXPECT_EQ(OpenHandleCount(), handles);
  for (const WCHAR* name :
       {u"rfgate.dll", u"\\Application\\NORBELRFID.dll", u"\\Application\\PZDRFID.dll"}) {
    EXPECT_FALSE(IsLibraryLoaded(name));
  }
}

// The reading thread holds the library, which therefore stays, whole, until the process exits.
TEST_P(Loading, FreedInTheMiddleOfAReadingItReadsOnUntilTheProcessExits) {
  InChildProcess([] {
    LoadedLibrary front = LoadAndConnect();
    OV410_FIND_EXPORT(front, rfReadPortalID)(OnTag, 0);
    const Stopwatch stopwatch;
    EXPECT_TRUE(front.Free());
    EXPECT_EQ(stopwatch.Elapsed(), 0u);
    EXPECT_TRUE(IsLibraryLoaded(u"rfgate.dll"));
    EXPECT_FALSE(TakeTags(2100).empty());
  });
}

TEST_P(Loading, TheBridgeStaysOnceItHasLentItsCallbackAndEndsNoReading) {
  const LoadedLibrary front = LoadAndConnect();
  LoadedLibrary(u"RFBRIDGE.dll").Free();
  EXPECT_FALSE(IsLibraryLoaded(u"RFBRIDGE.dll"));  // It had lent nothing.

  // The application replaces the bridge's reading with its own, and then unloads the bridge.
  LoadedLibrary bridge(u"RFBRIDGE.dll");
  TestWindow window;
  OV410_FIND_EXPORT(bridge, rfBridgeReadPortalID)(window.handle(), 0);
  EXPECT_FALSE(window.TakeMessages(3000).empty());
  OV410_FIND_EXPORT(front, rfStopPortalID)();
  OV410_FIND_EXPORT(front, rfReadPortalID)(OnTag, 0);
  bridge.Free();
  EXPECT_TRUE(IsLibraryLoaded(u"RFBRIDGE.dll"));
  TakeTags(0);
  EXPECT_FALSE(TakeTags(3000).empty());
  EXPECT_EQ(OV410_FIND_EXPORT(front, rfIsConnection)(), 1);

  // Unloaded by the window in the middle of the bridge's reading, it goes on handing tags over.
  LoadedLibrary again(u"RFBRIDGE.dll");
  OV410_FIND_EXPORT(front, rfStopPortalID)();
  window.OnMessage([&](const Message&) { again.Free(); });
  OV410_FIND_EXPORT(again, rfBridgeReadPortalID)(window.handle(), 0);
  EXPECT_GE(window.TakeMessages(3000).size(), 2u);
  OV410_FIND_EXPORT(front, rfDisConnection)();
  EXPECT_EQ(RunningThreadCount(), 0u);
}

TEST_P(Loading, AProcessMayExitWhileTheBridgeWaitsForItsWindow) {
  InChildProcess([] {
    static const auto* const bridge = new LoadedLibrary(u"RFBRIDGE.dll");
    static auto* const window = new TestWindow;
    LoadAndConnect();
    OV410_FIND_EXPORT(*bridge, rfBridgeReadPortalID)(window->handle(), 0);
    Sleep(2100);
  });
}

TEST_F(FrontTest, MayBeFreedWhileItsThreadSendsATagOrByTheWindowThatGetsIt) {
  Fit('M');
  Remember('M');
  for (const bool from_window : {false, true}) {
    InChildProcess([from_window] {
      LoadedLibrary front(u"rfgate.dll");
      OV410_FIND_EXPORT(front, rfSetProtocol)(4);
      ASSERT_EQ(OV410_FIND_EXPORT(front, rfConnection)(), 1);
      TestWindow window;
      if (from_window) window.OnMessage([&](const Message&) { front.Free(); });
      OV410_FIND_EXPORT(front, rfReadPortalIDHWND)(window.handle(), 0);
      Sleep(1000);
      if (!from_window) {
        EXPECT_TRUE(front.Free());
      }
      EXPECT_GE(window.TakeMessages(3000).size(), 2u);
      EXPECT_TRUE(IsLibraryLoaded(u"rfgate.dll"));
    });
  }
}

}  // namespace
}  // namespace ov410::test
