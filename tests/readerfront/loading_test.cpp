#include "common/loaded_library.h"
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

TEST_P(Loading, AHundredUnloadsInTheMiddleOfAReadingLeaveNothing) {
  if (device_) device_->Always(start_request_, {});
  const std::size_t handles = OpenHandleCount();
  for (int round = 0; round < 100; ++round) {
    const LoadedLibrary front = LoadAndConnect();
    OV410_FIND_EXPORT(front, rfReadPortalID)(OnTag, 0);
    PumpFor(15);
  }
  EXPECT_EQ(RunningThreadCount(), 0u);
  EXPECT_EQ(OpenHandleCount(), handles);
  for (const WCHAR* name :
       {u"rfgate.dll", u"\\Application\\NORBELRFID.dll", u"\\Application\\PZDRFID.dll"}) {
    EXPECT_FALSE(IsLibraryLoaded(name));
  }
}

TEST_P(Loading, AProcessMayExitInTheMiddleOfAReading) {
  InChildProcess([] {
    static const auto* const never_freed = new LoadedLibrary(LoadAndConnect());
    OV410_FIND_EXPORT(*never_freed, rfReadPortalID)(OnTag, 0);
    EXPECT_FALSE(TakeTags(2100).empty());
  });
}

TEST_F(FrontTest, MayBeUnloadedWhileItsThreadSendsATagOrByTheWindowThatGetsIt) {
  Fit('M');
  Remember('M');
  for (const bool from_window : {false, true}) {
    LoadedLibrary front(u"rfgate.dll");
    OV410_FIND_EXPORT(front, rfSetProtocol)(4);
    ASSERT_EQ(OV410_FIND_EXPORT(front, rfConnection)(), 1);
    TestWindow window;
    if (from_window) window.OnMessage([&](const Message&) { front.Free(); });
    OV410_FIND_EXPORT(front, rfReadPortalIDHWND)(window.handle(), 0);
    Sleep(1000);
    if (!from_window) front.Free();
    EXPECT_THAT(window.TakeMessages(100), testing::SizeIs(1));
    EXPECT_EQ(RunningThreadCount(), 0u);
    EXPECT_FALSE(IsLibraryLoaded(u"rfgate.dll"));
  }
}

}  // namespace
}  // namespace ov410::test
