// Operations that are cut short: by the window procedure, by another thread or by the radio.

#include "tests/uhfradio/radio_test.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using RadioInterruptionTest = OpenRadioTest;

TEST_F(RadioInterruptionTest, TheWindowProcedureCanStopAndStartAnotherOperationAtOnce) {
  Texts texts;
  // Each message fetches one text, in the order of arrival. The second tag was found before the
  // stop and is still delivered, then comes the end of the first operation, and last the text of
  // the one started from inside the procedure.
  window_.OnMessage([&](const Message&) {
    if (texts.empty()) {
      Sleep(0);  // The worker now waits with the second tag.
      OVKSUHF_Stop();
      EXPECT_EQ(OVKSUHF_BankSelectRead_TagSelect('1', 2, 1, u"BC", nullptr), 1);
    }
    texts.push_back(TextFrom(OVKSUHF_GET_RESULT));
  });
  OVKSUHF_ReadEPC_Continuous();
  window_.TakeMessages(100);
  EXPECT_THAT(texts, ElementsAre("0800AAAA", "0800BBBB", "Multi Read Stop", "BCCC"));
}

TEST_F(RadioInterruptionTest, ACallThatWaitsForATagFailsWhenAnotherThreadEndsIt) {
  TheTagField().Place({});
  const struct {
    int (*end)();
    int value;
  } cases[] = {
      {OVKSUHF_Stop, -2}, {OVKSUHF_Close, -2}, {OVKSUHF_PowerOnInit, -6}, {OVKSUHF_PowerOFF, -6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    const auto interrupt = [&](const auto& wait_for_tag) {
      OpenRadio();
      OVKSUHF_HWND_EX(window_.handle(), OVKSUHF_MODE_POLLING, 0);
      // A named object, so that it lives until the wait in the return statement is over; a
      // temporary would be destroyed before the wait began.
      const InBackground other_thread([&] {
        Sleep(1005);
        c.end();
      });
      return TextFrom(wait_for_tag);
    };
    EXPECT_EQ(interrupt([&](WCHAR* text) {
                EXPECT_EQ(OVKSUHF_BankSelectRead_TagSelect_Done(text, '3', 0, 1, nullptr, nullptr),
                          c.value);
              }),
              "untouched");
    interrupt([](WCHAR*) { EXPECT_EQ(OVKSUHF_TagKill(u"11111111"), 0); });
    Sleep(0);  // Stop does not wait for the worker that it has woken.
    // Both waits, the one for a read and the one for a kill, must have left no worker behind.
    EXPECT_EQ(wince::control::RunningThreadCount(), 0u);
  }
  EXPECT_THAT(TakeResults(), IsEmpty());
}

TEST_F(RadioInterruptionTest, DefaultsThatCloseTheLibraryLeaveARunningOperationEndable) {
  const struct {
    int (*end)();
    int result;
  } cases[] = {{OVKSUHF_Stop, 0}, {OVKSUHF_Close, 0}, {OVKSUHF_PowerOFF, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    OpenRadio();
    EXPECT_EQ(OVKSUHF_ReadEPC_Continuous(), 1);
    // This closes the library while the continuous reading is still running. Every one of the
    // three functions must still be able to end that reading, even though IsOpen already says 0.
    EXPECT_EQ(OVKSUHF_SET_Default(), 0);
    ASSERT_EQ(OVKSUHF_IsOpen(), 0);
    EXPECT_EQ(c.end(), c.result);
    TakeResults(500);
    EXPECT_FALSE(UhfrfidRadio().State().busy);
    // The first take empties out what the reading had posted; an empty second one shows that
    // nothing goes on posting.
    EXPECT_THAT(TakeResults(500), IsEmpty());
  }
}

TEST_F(RadioInterruptionTest, NoLaterOperationWritesToTheBufferOfASynchronousCall) {
  WCHAR text[UHF_RESULT_CAPACITY] = {};
  EXPECT_EQ(OVKSUHF_BankSelectRead_TagSelect_Done(text, '1', 2, 1, nullptr, nullptr), 0);
  // The lock below is answered as if it were a read, with data. If the library still held the
  // pointer from the read above, 12345678 would be written over the AAAA in text.
  Script(
      {AccessBegins() + TagAnswers() + AccessEnds(0x00, 0xC2, Hex("1234 5678")) + CommandEnds()});
  EXPECT_EQ(OVKSUHF_Lock_TagSelect_Done(0, 0, 0, 0, 1, nullptr, nullptr), 0);
  OVKSUHF_ReadUID_TagSelect('j', u"BB");
  EXPECT_THAT(TakeResults(), ElementsAre("0800BBBB", "OK"));
  EXPECT_EQ(ToMultiByte(text), "AAAA");
}

TEST_F(RadioInterruptionTest, AWriteThatIsStoppedBetweenChunksDoesNotSucceed) {
  OVKSUHF_WRITE_USER_MEMORY(0, std::u16string(4 * 40, u'7').c_str());
  // By now the first chunk of 32 words is written, so memory[31] is its last word and memory[32]
  // the first that the stop kept back.
  Sleep(15);
  OVKSUHF_Stop();
  EXPECT_THAT(TakeResults(), ElementsAre("Not Detect"));
  const simulator::Words memory = TheTagField().At(0).Memory(simulator::kUserBank);
  EXPECT_EQ(memory[31], 0x7777);
  EXPECT_EQ(memory[32], 0);
}

TEST_F(RadioInterruptionTest, ABabblingRadioEndsAnOperationWithoutLimitAndLeavesItUsable) {
  for (const std::uint8_t noise : {0x00, 0x05, 0xFF}) {
    // 100,000 bytes of one value contain no usable reply. The operation has to give up instead of
    // reading on for ever, and the read after the loop shows that the radio then works as before.
    Script({Bytes(100'000, noise)});
    OVKSUHF_ReadUID('e');
    EXPECT_THAT(TakeResults(), ElementsAre("Not Detect")) << +noise;
  }
  OVKSUHF_ReadUID('e');
  EXPECT_THAT(TakeResults(), ElementsAre("0800AAAA", "OK"));
}

}  // namespace
}  // namespace ov410::test
