/*
 * Runs five reader families, which share COM9, through the same tests and states where they
 * differ. A Family holds the exports of one of them, so a table row can name the families it
 * applies to. The fixture sends answers from a scripted reader and turns the two visible effects
 * into text: Posted gives the window messages, and Timeline gives the power calls and writes with
 * their times. Both empty what they report, so each call covers the time since the one before.
 * Later tests deal with single families, faults and races with the reading thread.
 */
#include <ov410/ov410lib.h>

#include <map>
#include <string>
#include <vector>

#include "common/text.h"
#include "simulator/scripted_device.h"
#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"
#include "wince/control/board.h"
#include "wince/control/faults.h"
#include "wince/control/output.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using namespace wince::control;
using testing::ElementsAre;
using testing::IsEmpty;

// The exports that the families have in common, and the id of the message that each posts to its
// window.
struct Family {
  const char* name;
  UINT message;
  int (*open)();
  void (*set_window)(HWND);
  void (*close)();
  int (*read_uid)();
  int (*read)(int, int);
  int (*write)(int, const WCHAR*);
  void (*uid)(WCHAR*);
  void (*blocks)(WCHAR*);
};

// Pastes the name into the names of the exports, so FAMILY(RF1, 5968) takes OV410_RF1_Open,
// OV410_RF1_HWND and so on. The order must match the fields of Family.
#define FAMILY(name, message)                                                           \
  Family {                                                                              \
    "" #name, message, OV410_##name##_Open, OV410_##name##_HWND, OV410_##name##_Close,  \
        OV410_##name##_UID_Read, OV410_##name##_Block_Read, OV410_##name##_Block_Write, \
        OV410_##name##_UID_Result, OV410_##name##_Block_Result                          \
  }

// RF1 and RF3 post the same id, so the tests tell families apart by their open function where the
// id is not enough.
const Family kRf1 = FAMILY(RF1, 5968);
const Family kRf2 = FAMILY(RF2, 5969);
const Family kRf3 = FAMILY(RF3, 5968);
const Family kRf1Uhf = FAMILY(RF1UHF, 5970);
const Family kRfsUhf = FAMILY(RFSUHF, 5971);

using Families = std::vector<Family>;
const Families kAll = {kRf1, kRf2, kRf3, kRf1Uhf, kRfsUhf};
const Families kAllButRf3 = {kRf1, kRf2, kRf1Uhf, kRfsUhf};
// After a block read these report the UID as the text of the message, where RF1 reports "Block
// Read OK".
const Families kReportingByUid = {kRf2, kRf1Uhf, kRfsUhf};

// In these tests STX and ETX are written [ and ], ACK is + and NAK is !.
constexpr std::string_view kWritten = "[]+!";
constexpr std::string_view kOnTheWire = "\x02\x03\x06\x15";

// Replaces a character by the one at the same position in the other list, so both lists must have
// the same length. Characters that are not listed stay as they are.
std::string Translated(std::string text, std::string_view from, std::string_view to) {
  for (char& character : text) {
    if (const auto index = from.find(character); index != from.npos) character = to[index];
  }
  return text;
}

Bytes Wire(const std::string& text) { return Ascii(Translated(text, kWritten, kOnTheWire)); }

// The buffer starts full of question marks, so the terminator has to come from the call being
// tested.
std::string TextOf(void (*copy)(WCHAR*), std::size_t size = 512) {
  std::vector<WCHAR> buffer(size, u'?');
  copy(buffer.data());
  return ToMultiByte(buffer.data());
}

// Room for 51 characters and the terminator.
std::string Status() { return TextOf(OV410_RF_Status, 52); }

class HfReaderTest : public TerminalTest {
 protected:
  // Opens a family, and forgets what that did.
  void Use(const Family& family) {
    // Set before the opening, because Posted compares the id of each message with it.
    message_ = family.message;
    family.set_window(window_.handle());
    ASSERT_EQ(family.open(), 1);
    // Empties the trace of the opening and starts the clock of the next timeline.
    Timeline();
  }

  // The messages up to the end of that time, as "status text|status text".
  std::string Posted(DWORD milliseconds = 0) {
    std::string posted;
    for (const Message& message : window_.TakeMessages(milliseconds)) {
      EXPECT_EQ(message.id, message_);
      if (!posted.empty()) posted += '|';
      posted += std::to_string(message.lparam) + ' ' +
                ToMultiByte(reinterpret_cast<const WCHAR*>(message.wparam));
    }
    return posted;
  }

  std::string Answer(const std::string& answer) {
    reader_->Send(Wire(answer));
    return Posted();
  }

  // Power calls and writes since the last time, with "@n" where n milliseconds have passed.
  std::string Timeline() {
    // Sub-codes that are not in this map make at() throw, so an unexpected power call fails the
    // test.
    static const std::map<int, std::string> kBoardCalls = {
        {2, "route"}, {20, "configure"}, {22, "on"}, {23, "off"}, {0, "still"}};
    // Gathers the events by millisecond. Within one millisecond the power calls stand before the
    // writes, whatever their real order, so "on [R0aff]" does not prove that the power came first.
    std::map<DWORD, std::string> events;
    for (const auto& call : TakeBoardCalls()) {
      events[call.tick_count - start_] += ' ' + kBoardCalls.at(*call.sub_code);
    }
    for (const auto& write : reader_->TakeWrites()) {
      events[write.tick_count - start_] +=
          ' ' + Translated(std::string(AsText(write.bytes)), kOnTheWire, kWritten);
    }
    std::string timeline;
    // Events at time 0 get no mark. The leading space this leaves is cut off below, which also
    // works on an empty timeline.
    for (const auto& [time, text] : events) timeline += (time ? Format(" @%u", time) : "") + text;
    // The next timeline counts from here.
    start_ = GetTickCount();
    return timeline.erase(0, 1);
  }

  const std::shared_ptr<simulator::ScriptedDevice> reader_ = simulator::ScriptedDevice::AttachTo(9);
  TestWindow window_;
  UINT message_ = 0;
  DWORD start_ = GetTickCount();
};

// Block numbers and counts go out as two lower-case hexadecimal digits, so a read of 10 and 255 is
// [R0aff] and a write to 27 begins with W1b. The data of a write keeps its case.
TEST_F(HfReaderTest, EachFamilyTakesItsOwnSteps) {
  const struct {
    Family family;
    DWORD baud_rate;
    const char *open, *read_uid, *read, *write, *end;
  } cases[] = {
      {kRf1, 9600, "route configure off", "on", "on [R0aff]", "on [W1b0123ABcd]", "off"},
      {kRf2, 9600, "route configure", "on @20 on @40 on route configure on @60 on @80 on",
       "on @1 on @4 on [R0aff]", "on on @3 on @4 [W1b0123ABcd]", "off"},
      {kRf3, 9600, "route configure on", "[o]", "[R0aff]", "[W1b0123ABcd]", ""},
      {kRf1Uhf, 9600, "route configure off @1 off", "@1 on @2 on @3 on @4 on @5 on",
       "on @1 on @4 on [R0aff]", "on on @3 on @4 [W1b0123ABcd]", ""},
      {kRfsUhf, 115200, "route configure on #", "e\r\n", "on @1 on @4 on [R0aff]",
       "on on @3 on @4 [W1b0123ABcd]", "#"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family.name);
    ASSERT_EQ(c.family.open(), 1);
    EXPECT_EQ(Timeline(), c.open);
    EXPECT_EQ(SettingsOfPort(9)->state.BaudRate, c.baud_rate);
    EXPECT_EQ(c.family.read_uid(), 1);
    EXPECT_EQ(Timeline(), c.read_uid);
    c.family.close();
    EXPECT_EQ(Timeline(), "@1 off still");
    EXPECT_FALSE(SettingsOfPort(9));

    Use(c.family);
    EXPECT_EQ(c.family.read(10, 255), 1);
    EXPECT_EQ(Timeline(), c.read);
    // Ends the read, so the next timeline shows what the family does with the power once an
    // operation is over.
    Answer("error");
    EXPECT_EQ(Timeline(), c.end);
    // RF2, the only family with the id 5969, closes its port by itself when an operation ends.
    EXPECT_EQ(SettingsOfPort(9).has_value(), c.family.message != 5969);

    Use(c.family);
    EXPECT_EQ(c.family.write(27, u"0123ABcd"), 1);
    EXPECT_EQ(Timeline(), c.write);
    // Takes the messages now, since Posted would compare them with the id of the next family.
    Posted();
    c.family.close();
    Timeline();
  }
}

TEST_F(HfReaderTest, AnswersBecomeMessagesAndTexts) {
  enum Operation { kUid, kRead, kWrite };
  const std::string line = "E0040100A1B2C3D4";
  // RF1 gives a UID with its pairs of digits in reverse order. Pairs are counted from the end, so
  // "12345" gives 45 and 23 and loses the 1. The other families keep the order in a UID read, but
  // block reads and writes turn it round for them too.
  const std::string uid = "D4C3B2A1000104E0";
  const std::string data = "0011223344556677";
  // The longest line that is taken has 255 characters. One of 256 is dropped as a whole, and in a
  // UID read the next line is then reported as usual.
  const std::string longest(255, 'A');
  const std::string overlong = longest + "B";
  // Posted when the reader acknowledges the command, so it heads the expected text of the answers
  // that begin with +.
  const std::string reading = "8 Waiting... to Read Block|";
  const std::string writing = "8 Waiting... to Write|";
  // A row runs once for each family it lists. Texts left out are expected to be empty, which also
  // shows that nothing remains of an earlier row.
  const struct {
    Families families;
    Operation operation;
    std::string answer, posted, uid = "", blocks = "";
  } cases[] = {
      {{kRf1}, kUid, "[" + line + "]\r\n", "1 " + uid, uid},
      {{kRf1},
       kUid,
       "!12345\n",
       "1 4523\x15"
       "1",
       "4523\x15"
       "1"},
      {{kRf1}, kUid, "12345\n", "1 4523", "4523"},
      {{kRf2}, kUid, "[AB\r\n]", "1 AB\r\n", "AB\r\n"},
      {{kRf3}, kUid, "+zz[AB\r\nCD]", "8 Waiting... to Read UID|1 ABCD", "ABCD"},
      {{kRf1Uhf}, kUid, "[ABCD]\r\n", "1 ABCD", "ABCD"},
      {{kRfsUhf}, kUid, "[ABCD]\r\n", "1 ABCD\x03", "ABCD\x03"},
      {{kRf1Uhf, kRfsUhf}, kUid, longest + "\n", "1 " + longest, longest},
      {{kRf1, kRf1Uhf, kRfsUhf}, kUid, overlong + "CD\nEF\n", "1 EF", "EF"},
      {{kRf2, kRf3}, kUid, "[" + overlong + "][EF]", "1 EF", "EF"},

      {{kRf1}, kRead, "+[" + data + "]]" + line + "\r\n", reading + "2 Block Read OK", uid, data},
      {{kRf1}, kRead, "[" + data + "]" + line + "\r\n", "2 Block Read OK", uid, data},
      {kReportingByUid, kRead, "+[" + data + "]" + line + "\r\n", reading + "2 " + uid, uid, data},
      {kReportingByUid, kRead, "[" + data + "]" + line + "\n", "3 g_bWriteCMDFirst 0x06", uid,
       data},
      {{kRf3}, kRead, "+[" + data + data + "\r\n]", reading + "2 Block Success", "", data + data},
      {kAll, kRead, "+[error", reading + "3 Block Read Retry"},
      {kAllButRf3, kRead, "[0011223]", "3 Block Data Length Retry"},
      {kAllButRf3, kRead, "[" + overlong + "]", "3 Block Data Length Retry"},
      {kAllButRf3, kRead, "[err BLK 9]", "3 error Check Block Length, Retry"},
      {kAllButRf3, kRead, line + "\r\n", "3 BlockData Read Retry"},
      {kAllButRf3, kRead, "[00112233]" + line + "\n", "3 BlockData Read Retry"},
      {kAllButRf3, kRead, "[" + data + "]E0040100A1B2C3\n", "3 BlockData Read Retry"},
      {kAllButRf3, kRead, "[" + data + "]" + overlong + "\n", "3 BlockData Read Retry"},
      {{kRf3}, kRead, "[" + data + "]", "3 BlockData Read Retry"},
      {{kRf3}, kRead, "[" + overlong + data + data + "]", "3 BlockData Read Retry"},

      {kAllButRf3, kWrite, "+[" + line + "]\r", writing + "4 Write Success", uid},
      {kReportingByUid, kWrite, line + "\r", "4 Write Success", uid},
      {{kRf1}, kWrite, "12\r+3456\r", "5 WriteCMDFirst|" + writing + "4 Write Success", "5634"},
      {{kRf3}, kWrite, "+[NO][OK]", writing + "4 Write Success"},
      {{kRf3}, kWrite, "[OK", ""},
      {{kRf3}, kWrite, "[erro", "5 Write - Retry"},
      {kAllButRf3, kWrite, "+error", writing + "5 Write - Retry"},
      {kAllButRf3, kWrite, "+" + overlong + "\r", writing + "5 Write - Retry"},
      {{kRf1, kRf2, kRf3}, kWrite, "!", "5 Write Block Error 0x15"},
      {{kRf1Uhf, kRfsUhf}, kWrite, "!12\r", "4 Write Success", "12"},
  };
  for (const auto& c : cases) {
    for (const Family& family : c.families) {
      SCOPED_TRACE(testing::Message() << family.name << ", case " << &c - cases);
      Use(family);
      ASSERT_TRUE(c.operation == kUid    ? family.read_uid()
                  : c.operation == kRead ? family.read(2, 3)
                                         : family.write(2, u"00112233"));
      // RF3 alone posts a message when it sends a write, before any answer has come.
      const bool announced = c.operation == kWrite && family.open == kRf3.open;
      EXPECT_EQ(Posted(), announced ? "8 WriteFile" : "");
      EXPECT_EQ(Answer(c.answer), c.posted);
      EXPECT_EQ(TextOf(family.uid), c.uid);
      EXPECT_EQ(TextOf(family.blocks), c.blocks);
      if (!c.posted.empty()) {
        // Takes the last message without its number and space, cut to the 51 characters that the
        // status holds. With a single message rfind gives npos, and adding 1 wraps it to 0, the
        // start.
        const std::string last = c.posted.substr(c.posted.rfind('|') + 1).substr(2, 51);
        // For this one message the text posted and the status kept differ.
        EXPECT_EQ(Status(), last == "Block Success" ? "Block Read OK" : last);
      }
      family.close();
    }
  }
}

// A block number has two hexadecimal digits in the frame, so -1 and 256 are refused. A refused
// call must neither write nor touch the power.
TEST_F(HfReaderTest, WhatDoesNotFitAFrameIsNotSent) {
  for (const Family& family : kAll) {
    SCOPED_TRACE(family.name);
    Use(family);
    for (const int block : {-1, 256}) {
      EXPECT_EQ(family.read(block, 0), 0);
      EXPECT_EQ(family.read(0, block), 0);
      EXPECT_EQ(family.write(block, u"00112233"), 0);
    }
    // The first is one digit too long, as 15 are still taken below. The other two have eight
    // characters, a length that is otherwise accepted, and are refused for a character: 03 would
    // end the frame early, and U+0E01 is not a digit.
    for (const WCHAR* data : {u"0011223344556677",
                              u"0011\x03"
                              "233",
                              u"0011\u0E01233"}) {
      EXPECT_EQ(family.write(1, data), 0);
    }
    EXPECT_EQ(family.write(1, nullptr), 0);
    family.uid(nullptr);
    EXPECT_EQ(Timeline(), "");
  }
  Use(kRf3);
  // RF3 takes exactly eight digits, so both seven and nine are refused.
  EXPECT_EQ(OV410_RF3_Block_Write(1, u"0011223"), 0);
  EXPECT_EQ(OV410_RF3_Block_Write(1, u"001122334"), 0);
  EXPECT_EQ(OV410_RF3_Lock(257), 0);
  EXPECT_EQ(OV410_RF3_Block_Read_LOCK(1, 256), 0);
  EXPECT_EQ(Timeline() + Posted(), "");
  Use(kRf1);
  EXPECT_EQ(OV410_RF1_Block_Write(0, u"001122334455667"), 1);
  EXPECT_EQ(Timeline(), "on [W00001122334455667]");
}

TEST_F(HfReaderTest, APortThatCannotBeSetUpIsReported) {
  const struct {
    Families families;
    const char *failing_call, *posted;
  } cases[] = {
      {{kRf1, kRf3}, "CreateFileW", "0 Port Open Fail"},
      {{kRf1, kRf3}, "SetCommTimeouts", "0 Port SetCommTimeouts"},
      {{kRf1, kRf3}, "GetCommState", "0 Port GetCommState"},
      {{kRf1}, "CreateThread", "0 Port Open Fail"},
      {{kRf2}, "CreateFileW", "4 INVALID_HANDLE_VALUE"},
      {{kRf1Uhf, kRfsUhf}, "CreateFileW", ""},
      {kReportingByUid, "SetCommTimeouts", "4 SetCommTimeouts"},
      {kReportingByUid, "GetCommState", "4 GetCommState"},
  };
  for (const auto& c : cases) {
    for (const Family& family : c.families) {
      SCOPED_TRACE(testing::Message() << family.name << ", " << c.failing_call);
      // The family is opened once without a fault, so the failing call is a second opening. No
      // thread may be left from either.
      Use(family);
      MakeFail(c.failing_call);
      EXPECT_EQ(family.open(), 0);
      EXPECT_EQ(Posted(), c.posted);
      EXPECT_EQ(RunningThreadCount(), 0u);
      family.close();
      EXPECT_FALSE(SettingsOfPort(9));
    }
  }
}

// After a failed write the operation must not count as started, or the answer sent below would be
// reported as its result.
TEST_F(HfReaderTest, AFrameThatCannotBeWrittenLeavesNothingUnderWay) {
  for (const Family& family : kAll) {
    SCOPED_TRACE(family.name);
    Use(family);
    MakeFail("WriteFile");
    EXPECT_EQ(family.read(0, 0), 0);
    MakeFail("WriteFile");
    EXPECT_EQ(family.write(0, u"00112233"), 0);
    EXPECT_EQ(Posted(), family.open == kRf3.open ? "8 WriteFile Fail|8 RF Stop" : "");
    EXPECT_EQ(Answer("+[OK]\r"), "");
  }
  // Two failures, one for the read and one for the stop command, which this family also sends over
  // the port.
  MakeFail("WriteFile", 2);
  EXPECT_EQ(OV410_RFSUHF_UID_Read(), 0);
  EXPECT_EQ(OV410_RFSUHF_STOP(), 0);
}

// The timelines show how a running UID read is ended before the block read goes out. RF3 switches
// off, waits 30 ms, switches on and waits another 100 ms, so its frame leaves at 130. RF2 cannot
// go on and returns 0.
TEST_F(HfReaderTest, AnOperationUnderWayIsStoppedForTheNext) {
  const struct {
    Family family;
    int result;
    const char *timeline, *posted_for_read, *posted_for_write;
  } cases[] = {
      {kRf1, 1, "off on [R0000]", "", ""},
      {kRf3, 1, "off @30 on @130 [R0000]", "8 RF Stop", "8 RF Stop|8 WriteFile"},
      {kRf2, 0, "on @1 off @2 on @5 on", "3 Block Init Read Fail Retry", "5 WriteFile Fail"},
      {kRf1Uhf, 1, "on off @1 off @2 on @5 on [R0000]", "3 Block Init Read Fail Retry",
       "5 WriteFile Fail"},
      {kRfsUhf, 1, "on # @1 on @4 on [R0000]", "3 Block Init Read Fail Retry", "5 WriteFile Fail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family.name);
    Use(c.family);
    c.family.read_uid();
    // Without a line end this is half an answer, so the UID read is still under way, and the two
    // letters must not turn up in the next result.
    Answer("AB");
    Timeline();
    EXPECT_EQ(c.family.read(0, 0), c.result);
    EXPECT_EQ(Timeline(), c.timeline);
    EXPECT_EQ(Posted(), c.posted_for_read);
    // Where the call returned 0 no read was started, so there is nothing to answer.
    if (c.result) {
      EXPECT_EQ(Answer("error"), "3 Block Read Retry");
    }

    c.family.read_uid();
    EXPECT_EQ(c.family.write(0, u"00112233"), c.result);
    EXPECT_EQ(Posted(), c.posted_for_write);
    c.family.close();
  }
}

// The first write is acknowledged and succeeds. The second gets its line without the
// acknowledgement and is reported as an error, yet the status still says "Write Success".
TEST_F(HfReaderTest, Rf1AndRf3WritesAreFramedByReadyAndEnd) {
  Use(kRf1);
  EXPECT_EQ(OV410_RF1_Block_Write_Ready(), 1);
  OV410_RF1_Block_Write(1, u"00112233");
  EXPECT_EQ(Answer("+AB\r"), "8 Waiting... to Write|4 Write Success");
  OV410_RF1_Block_Write(1, u"44556677");
  EXPECT_EQ(Answer("AB\r"), "5 WriteCMDFirst");
  EXPECT_EQ(Status(), "Write Success");
  Timeline();
  EXPECT_EQ(OV410_RF1_Block_Write_Ready(), 1);
  EXPECT_EQ(OV410_RF1_Block_Write_End(), 1);
  EXPECT_EQ(Timeline(), "off off on @70 off");

  Use(kRf3);
  EXPECT_EQ(OV410_RF3_Block_Write_Ready(), 1);
  OV410_RF3_Block_Write(1, u"00112233");
  // RF3 shows this status before the reader has answered.
  EXPECT_EQ(TextOf(OV410_RF3_Status, 52), "Write Success");
  EXPECT_EQ(OV410_RF3_Block_Write_End(), 1);
  EXPECT_EQ(Posted(), "8 WriteFile|8 RF Stop");
  OV410_RF3_UID_Read();
  OV410_RF3_STOP_INTERNEL();
  OV410_RF3_STOP();
  EXPECT_EQ(Answer("[AB]"), "");
  // The power goes off at 70 and on at 100, and the UID command follows at 200: the same waits of
  // 30 and 100 ms as when an operation is interrupted. The answer after the two stops is not
  // reported.
  EXPECT_EQ(Timeline(), "off on @70 off [W0100112233] @100 on @200 [o]");
}

TEST_F(HfReaderTest, Rf2OpensAgainWithoutLosingAHandleOrThread) {
  Use(kRf1);
  // Counted with RF1 open on the same port. RF2 then takes its place and opens the port again for
  // each UID read, so a handle left behind would raise the count.
  const auto handles = OpenHandleCount();
  Use(kRf2);
  OV410_RF2_UID_Read();
  OV410_RF2_UID_Read();
  EXPECT_EQ(OpenHandleCount(), handles);
  EXPECT_EQ(RunningThreadCount(), 1u);
  EXPECT_EQ(Answer("[AB]"), "1 AB");
  EXPECT_EQ(RunningThreadCount(), 0u);

  // The answer above closed the port, so there is nothing to write to. The failure is posted, but
  // the status keeps the last UID.
  EXPECT_EQ(OV410_RF2_Block_Read(0, 0), 0);
  EXPECT_EQ(OV410_RF2_Block_Stop(), 0);
  EXPECT_EQ(Posted(), "4 WriteFile Fail");
  EXPECT_EQ(Status(), "AB");

  Use(kRf2);
  EXPECT_EQ(OV410_RF2_Block_Stop(), 1);
  // The stop goes out as a write to block 1, and its answer is therefore reported as a successful
  // write.
  EXPECT_EQ(Timeline(), "@11 [W0131313131]");
  EXPECT_EQ(Answer("12\r"), "4 Write Success");
}

TEST_F(HfReaderTest, Rf1UhfSwitchesOffAtTheStartOfTheNextOperation) {
  Use(kRf1Uhf);
  OV410_RF1UHF_UID_Read();
  // One line ends the read, so CD, and EF after it, are not reported. The power is still on at
  // this point and goes off when the write below begins.
  EXPECT_EQ(Answer("AB\nCD\n"), "1 AB");
  EXPECT_EQ(Answer("EF\n"), "");
  Timeline();
  OV410_RF1UHF_Block_Write(0, u"00112233");
  EXPECT_EQ(Timeline(), "on on @2 off @3 off on @4 [W0000112233]");
  EXPECT_EQ(Answer("12\r"), "4 Write Success");
  OV410_RF1UHF_UID_Read();
  EXPECT_EQ(Timeline(), "@1 on off @2 off on @3 on @4 on @5 on");
  EXPECT_EQ(Answer("34\n"), "1 34");
}

TEST_F(HfReaderTest, RfsUhfReportsTagsUntilItIsStopped) {
  Use(kRfsUhf);
  OV410_RFSUHF_UID_Read();
  // Lines arrive whole, cut in two, and with their line end split. The \n that follows a \r must
  // not count as an empty tag, and the two halves of BBBB must be joined.
  for (const char* piece : {"AAAA\r", "\n", "BB", "BB\n", "CC\r\n"}) {
    reader_->Send(Ascii(piece));
    Sleep(1);
  }
  EXPECT_EQ(Posted(), "1 AAAA|1 BBBB|1 CC");
  EXPECT_EQ(OV410_RFSUHF_STOP(), 1);
  EXPECT_EQ(Answer("DDDD\r"), "");
  EXPECT_EQ(TextOf(OV410_RFSUHF_UID_Result), "CC");
  // The five pauses of 1 ms in the loop put the stop at 5.
  EXPECT_EQ(Timeline(), "e\r\n @5 #");
}

TEST_F(HfReaderTest, Rf3LocksThreeTimesAndReadsBack) {
  Use(kRf3);
  // Each lock command gets the same answer, while the two read-backs are answered in turn, first
  // with an error and then with data.
  reader_->Always(Wire("[L1f]"), Wire("+[OK]\r\n"));
  reader_->Expect(Wire("[R1f00]"), Wire("+[error]"));
  reader_->Expect(Wire("[R1f00]"), Wire("+[00112233]"));
  EXPECT_EQ(OV410_RF3_Lock(31), 1);
  EXPECT_EQ(Posted(1000),
            "8 RF Stop|8 RF Stop|8 Waiting... to Read Block|8 Waiting... to Read Block");
  // The lock goes out at 0, 130 and 260, with the power off for 30 ms and on for 100 ms in
  // between. The read-backs follow the third lock, and the second is sent because the first
  // failed.
  EXPECT_EQ(Timeline(), "off [L1f] @30 on @130 off [L1f] @160 on @260 [L1f] [R1f00] [R1f00]");
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(ShownBox{u"errorLock2", u"errorLock2"},
                                              ShownBox{u"Block Read OK", u"Block Read OK"}));
  EXPECT_EQ(TextOf(OV410_RF3_Block_Result), "00112233");
  EXPECT_EQ(Status(), "Block Read OK");

  // The two read-backs still count, so the next lock is asked for only once.
  OV410_RF3_Lock(31);
  Posted(1000);
  EXPECT_EQ(Timeline(), "[L1f] [R1f00]");
}

TEST_F(HfReaderTest, Rf3CallsALockDoneAfterSixReadBacks) {
  Use(kRf3);
  reader_->Always(Wire("[R0000]"), Wire("+[00]"));
  EXPECT_EQ(OV410_RF3_Block_Read_LOCK(0, 0), 1);
  // Each of the six read-backs is acknowledged with a "Waiting" message, and the sixth ends in
  // success although the data never satisfied the check.
  EXPECT_THAT(Posted(1000), testing::MatchesRegex(R"((8 Waiting[^|]*\|){6}6 Lock Success)"));
  EXPECT_EQ(Timeline(), "off [R0000] [R0000] [R0000] [R0000] [R0000] [R0000] @30 on");
  EXPECT_THAT(TakeMessageBoxes(), IsEmpty());

  OV410_RF3_Lock(0);
  EXPECT_EQ(Answer("+[error"), "7 Lock Success2");
  OV410_RF3_STOP_LOCK();
  EXPECT_EQ(Posted(), "6 Lock Success");
  EXPECT_EQ(Timeline(), "off [L00] @30 on");
}

// Without the stop a second lock would go out at 130 ms, so a wait of 1000 ms is long enough to
// show that none does.
TEST_F(HfReaderTest, Rf3DoesNotGoOnLockingAfterAStopOrClose) {
  Use(kRf3);
  OV410_RF3_Lock(5);
  Answer("[OK]");
  OV410_RF3_STOP();
  Posted(1000);
  EXPECT_EQ(Timeline(), "off [L05] @30 on");

  OV410_RF3_Lock(5);
  Answer("[OK]");
  OV410_RF3_Close();
  EXPECT_EQ(Posted(1000), "");
  EXPECT_EQ(Timeline(), "off [L05] @1 off still");
}

// The end of an old answer comes as the application starts a read, which purges the port, round
// after round. It is never taken for the end of the new answer, of which no byte is lost.
TEST_F(HfReaderTest, APurgeDropsEveryByteFromBeforeItAndNoneAfter) {
  Use(kRf1);
  constexpr int kRounds = 50'000;
  int stale = 0, lost = 0;
  for (int round = 0; round < kRounds; ++round) {
    reader_->Send(Ascii("\n"));  // Dropped while the reader is idle, or by the purge.
    // The purge comes a little later each time, so that it meets the reader at every step.
    for (int step = 0; step < round % 100; ++step) GetTickCount();
    OV410_RF1_UID_Read();
    reader_->Send(Ascii("AB\n"));
    const std::string posted = Posted();
    // "1 " is an empty UID: the old \n was taken for the end of the new answer.
    stale += posted == "1 ";
    // Anything else but the full AB means that bytes sent after the purge were dropped with the
    // old ones.
    lost += posted != "1 " && posted != "1 AB";
    // Empties the records of this round, which would otherwise pile up over 50,000 rounds.
    Timeline();
  }
  EXPECT_EQ(stale, 0) << "rounds of " << kRounds << " with a byte from before the purge";
  EXPECT_EQ(lost, 0) << "rounds of " << kRounds << " that lost a byte from after it";
}

TEST_F(HfReaderTest, NoPartOfALineThatAFailedReadCutIsReported) {
  Use(kRf1Uhf);
  OV410_RF1UHF_UID_Read();
  // The failure falls in the middle of ABCD, after two reads. The EF that follows 50 ms later ends
  // the broken line, so neither it nor a shortened line may be reported, while the next whole line
  // must be.
  MakeFail("ReadFile", 1, /*after=*/2);
  reader_->SendAfter(50, Ascii("EF\n"));
  reader_->Send(Ascii("ABCD"));
  EXPECT_EQ(Posted(200), "");
  EXPECT_EQ(Answer("1234\n"), "1 1234");
}

}  // namespace
}  // namespace ov410::test
