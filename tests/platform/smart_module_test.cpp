/*
 * Tests the RF1356_SM calls against a scripted serial module on port 9. The module's answer is
 * gathered until a carriage return, and each line is then posted to the window given to
 * RF1356_SM_Read. The board trace shows what was switched on the way.
 */
#include <ov410/ov410lib.h>

#include <string>
#include <vector>

#include "simulator/scripted_device.h"
#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"
#include "wince/control/faults.h"
#include "wince/control/output.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using namespace wince::control;
using testing::ElementsAre;
using testing::IsEmpty;

class SmartModuleTest : public TerminalTest {
 protected:
  // Sends the answer as the module would and returns the lines posted for it. The message carries
  // a pointer to the text in wparam and its length in characters in lparam.
  std::vector<std::u16string> Lines(const std::string& answer) {
    module_->Send(Ascii(answer));
    std::vector<std::u16string> lines;
    for (const Message& message : window_.TakeMessages(200)) {
      lines.emplace_back(reinterpret_cast<const WCHAR*>(message.wparam));
      EXPECT_EQ(message.id, 1349u);
      EXPECT_EQ(message.lparam, std::ssize(lines.back()));
    }
    return lines;
  }

  const std::shared_ptr<simulator::ScriptedDevice> module_ = simulator::ScriptedDevice::AttachTo(9);
  TestWindow window_;
};

TEST_F(SmartModuleTest, PostsEachLineAndSwitchesOff) {
  ASSERT_EQ(RF1356_SM_Read(window_.handle()), 1);
  EXPECT_EQ(SettingsOfPort(9)->state.BaudRate, 38400u);
  RF1356_SM_ReadCMD();
  EXPECT_EQ(module_->TakeWritten(), Hex("32 58 53 0D"));
  EXPECT_EQ(TakeBoardTrace(), "804:2 20 22 22");

  // The empty line before the carriage return is not posted, and the unfinished one is kept until
  // its rest arrives in the next call.
  EXPECT_THAT(Lines("\rE00401"), IsEmpty());
  EXPECT_EQ(TakeBoardTrace(), "");
  EXPECT_THAT(Lines("00\rABC\r"), ElementsAre(u"E0040100", u"ABC"));
  EXPECT_EQ(TakeBoardTrace(), "23 23");

  // The command returns nothing, so a failed write shows only in the trace.
  MakeFail("WriteFile");
  RF1356_SM_ReadCMD();
  EXPECT_THAT(TakeDebugOutput(), ElementsAre(u"\t\t[mQRBX]\tScanner_TX_QRBX(write success 4)\t\n",
                                             u"\t\t[mQRBX]\tScanner_TX_QRBX(write fail 0)\t\n"));
}

TEST_F(SmartModuleTest, DropsALineThatIsOverlongOrCutShort) {
  ASSERT_EQ(RF1356_SM_Read(window_.handle()), 1);
  TakeBoardTrace();
  // 511 characters are the most a line may have, as the last check of this test shows.
  EXPECT_THAT(Lines(std::string(512, 'A') + '\r'), IsEmpty());
  // Three reads succeed and the fourth fails in the middle of the line; what was gathered must not
  // be posted as a whole line.
  MakeFail("ReadFile", 1, /*after=*/3);
  EXPECT_THAT(Lines("ABCDEF\r"), IsEmpty());
  // One 23 for each dropped line: the module is switched off even when nothing is posted.
  EXPECT_EQ(TakeBoardTrace(), "23 23");
  EXPECT_THAT(Lines(std::string(511, 'B') + '\r'), ElementsAre(std::u16string(511, u'B')));
}

TEST_F(SmartModuleTest, CanBeOpenedAgainAfterSuccessOrFailure) {
  for (const char* call : {"CreateFileW", "SetCommTimeouts", "GetCommState", "SetCommState"}) {
    MakeFail(call);
    EXPECT_EQ(RF1356_SM_Read(window_.handle()), 0) << call;
    // Nothing closes the reader between rounds, so from the second round on the failing call meets
    // one that is already open.
    EXPECT_EQ(RF1356_SM_Read(window_.handle()), 1) << call;
  }
  EXPECT_THAT(TakeDebugOutput(), testing::Contains(u"\t\t[mQRBX]\texit thread\t\n"));
  EXPECT_THAT(Lines("AB\r"), ElementsAre(u"AB"));
  // Reopening must end the earlier thread, or there would be one for each successful round.
  EXPECT_EQ(RunningThreadCount(), 1u);
}

}  // namespace
}  // namespace ov410::test
