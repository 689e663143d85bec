#include <ov410/ov410lib.h>
#include <ov410/ovutil.h>

#include "common/event.h"
#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"
#include "wince/control/faults.h"
#include "wince/control/output.h"
#include "wince/control/power.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using namespace wince::control;
using testing::ElementsAre;
using testing::IsEmpty;

class NotificationsTest : public TerminalTest {
 protected:
  // The numbers of the messages that one resume brings.
  std::vector<UINT> Resume(DWORD time_allowed = 0) {
    BroadcastPower(PBT_RESUME);
    std::vector<UINT> ids;
    for (const Message& message : window_.TakeMessages(time_allowed)) {
      EXPECT_EQ(reinterpret_cast<const WCHAR*>(message.wparam), std::u16string(u"Power On"));
      EXPECT_EQ(message.lparam, 3);
      ids.push_back(message.id);
    }
    return ids;
  }

  TestWindow window_;
  const std::size_t handles_at_start_ = OpenHandleCount();
};

TEST_F(NotificationsTest, ResumesArePostedFromTheStartToTheClose) {
  OV410_PowerNotifyHWND(window_.handle());
  const HANDLE thread = OV410_PowerNotifyEvent();
  EXPECT_NE(thread, nullptr);
  EXPECT_EQ(OV410_PowerNotifyEvent(), thread);
  BroadcastPower(PBT_TRANSITION);
  EXPECT_THAT(Resume(), ElementsAre(6007));

  OV410_PowerNotifyClose();
  EXPECT_EQ(RunningThreadCount(), 0u);
  EXPECT_EQ(OpenHandleCount(), handles_at_start_);
  EXPECT_THAT(Resume(), IsEmpty());

  OV410_PowerNotifyEvent();
  EXPECT_THAT(Resume(), IsEmpty()) << "Closing forgets the window.";
  OV410_PowerNotifyHWND(window_.handle());
  EXPECT_THAT(Resume(), ElementsAre(6007));
}

TEST_F(NotificationsTest, EachLibraryWatchesOnItsOwn) {
  EXPECT_NE(OV410_PowerNotifyEvent(), OV_PowerNotifyEvent());
  OV_PowerNotifyHWND(window_.handle());
  EXPECT_THAT(Resume(), ElementsAre(1072));
  OV410_PowerNotifyHWND(window_.handle());
  OV_PowerNotifyClose();
  EXPECT_THAT(Resume(), ElementsAre(6007));
}

TEST_F(NotificationsTest, AFailedStartLeavesNothingAndAFailedReadIsTriedAgain) {
  for (const char* call : {"CreateMsgQueue", "RequestPowerNotifications", "CreateThread"}) {
    MakeFail(call);
    EXPECT_EQ(OV410_PowerNotifyEvent(), nullptr) << call;
    EXPECT_EQ(OpenHandleCount(), handles_at_start_) << call;
  }
  OV410_PowerNotifyHWND(window_.handle());
  OV410_PowerNotifyEvent();
  MakeFail("ReadMsgQueue", kAlways);
  EXPECT_THAT(Resume(1000), IsEmpty());
  MakeFail("ReadMsgQueue", 0);
  EXPECT_THAT(Resume(100), ElementsAre(6007, 6007));
}

TEST_F(NotificationsTest, EachPressOfTheRfKeyShowsOneBox) {
  EXPECT_EQ(OV410_RFKeyEvent(), 0u);
  Event key(Event::kAutoReset, u"RFKeyEvent");
  const auto boxes_after_press = [&] {
    key.Set();
    Sleep(1000);
    return TakeMessageBoxes();
  };
  const ShownBox pressed{u"RFIntrEvent", u""};
  EXPECT_THAT(boxes_after_press(), ElementsAre(pressed));

  EXPECT_EQ(OV410_RFKeyEvent(), DWORD{IDOK});
  EXPECT_THAT(boxes_after_press(), ElementsAre(ShownBox{u"ERROR_ALREADY_EXISTS", u""}, pressed));
}

TEST_F(NotificationsTest, TheRfKeyThreadEndsWhenItCannotWait) {
  MakeFail("CreateEventW");
  EXPECT_EQ(OV410_RFKeyEvent(), DWORD{ERROR_GEN_FAILURE});

  OV410_RFKeyEvent();
  Sleep(0);
  MakeFail("WaitForMultipleObjects");
  Event(Event::kAutoReset, u"RFKeyEvent").Set();
  Sleep(1000);
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(ShownBox{u"RFIntrEvent", u""}));
  EXPECT_EQ(RunningThreadCount(), 0u);
}

}  // namespace
}  // namespace ov410::test
