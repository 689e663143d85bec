/*
 * Tests the framed engine through a scripted device on COM1 and a window that receives the frames.
 * Commands go out through the exported calls and are compared byte by byte, while bytes sent by
 * the device must come back as an answer on the port, a posted message, both or neither. A frame
 * runs from 02 to 03 with its sequence byte in second place, and that numbering starts at 12 when
 * the port is opened. The expected bytes therefore depend on how many commands a test has already
 * sent.
 */
#include "tests/platform/barcode_fixture.h"

namespace ov410::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class FramedEngineTest : public EngineTest {
 protected:
  void Open() { ASSERT_EQ(Scanner_PortOpen_NewScan(window_.handle()), 1); }

  // Earlier writes are dropped first, so the bytes returned belong to this command alone.
  Bytes Command(int number) {
    engine_->TakeWritten();
    Scanner_TX_NewScan(number);
    return engine_->TakeWritten();
  }

  // A message carries a pointer to the frame and its length, so the bytes are copied out here.
  // They leave out the escapes that were on the line.
  std::vector<Bytes> TakeFrames() {
    std::vector<Bytes> frames;
    for (const Message& message : window_.TakeMessages()) {
      EXPECT_EQ(message.id, 1345u);
      const auto* frame = reinterpret_cast<const BYTE*>(message.wparam);
      frames.emplace_back(frame, frame + message.lparam);
    }
    return frames;
  }
};

// A second opening is refused while the port is open. Closing returns 12, the line result of
// sub-code 3, which is the last one it sends.
TEST_F(FramedEngineTest, OpensAndCloses) {
  Open();
  EXPECT_EQ(Scanner_PortOpen_NewScan(nullptr), 0);
  EXPECT_EQ(TakeBoardTrace(), "0 5 15 7 18 2");
  EXPECT_EQ(SettingsOfPort(1)->state.BaudRate, 19200u);
  EXPECT_EQ(+SettingsOfPort(1)->state.fDtrControl, DTR_CONTROL_DISABLE);
  EXPECT_EQ(Scanner_PortClose_NewScan(), 12);
  EXPECT_EQ(TakeBoardTrace(), "17 7 3");
  EXPECT_EQ(RunningThreadCount(), 0u);
  EXPECT_EQ(Scanner_ACK_NewScan(), 0);

  // Whichever step of the opening fails, the port must be closed again, or the next round could
  // not open it.
  for (const char* call : {"SetCommTimeouts", "GetCommState", "SetCommState", "CreateThread"}) {
    MakeFail(call);
    EXPECT_EQ(Scanner_PortOpen_NewScan(window_.handle()), 0) << call;
    EXPECT_FALSE(SettingsOfPort(1)) << call;
  }
}

// Inside a frame 02, 03 and 10 are sent as 10 followed by the byte plus 40, so 03 becomes 10 43.
// The sequence byte goes up by one with each command, which ties the cases to their order.
TEST_F(FramedEngineTest, SendsCommandsNumberedCheckedAndEscaped) {
  Open();
  const std::pair<int, const char*> cases[] = {
      {2, "02 12 40 70 40 68 10 43 92 03"},
      {0x100, "02 13 40 73 4A 00 60 04 BC 03"},
      {10, "02 14 41 70 40 10 43 60 04 A3 03"},
      {23, "02 15 42 40 10 42 60 10 42 95 03"},
      {27, "02 16 60 00 8C 03"},
      {31, "02 17 60 00 8E 03"},
      {30,
       "02 18 41 73 40 01 70 40 10 42 60 40 01 73 40 01 73 46 01 40 40 01 41 40 01 44 40 01 4C 42 "
       "01 4F 40 01 4F 41 01 4F 42 01 4B 5A 00 60 BE BA 03"}};
  for (const auto& [number, frame] : cases) EXPECT_EQ(Command(number), Hex(frame)) << number;
}

// The sequence byte is escaped like any other: after 0x102 it is 02 and goes out as 10 42. Around
// the wrap it is not simply one less, as the cases for 0x100 and 0x101 show.
TEST_F(FramedEngineTest, ShortFramesNameThePreviousSequenceByte) {
  Open();
  const std::pair<int, const char*> cases[] = {
      {0x13, "02 12 06 00 03  02 12 18 00 03  02 12 16 00 03"},
      {0xFF, "02 FE 06 00 03  02 FE 18 00 03  02 FE 16 00 03"},
      {0x100, "02 00 06 00 03  02 00 18 00 03  02 00 16 00 03"},
      {0x101, "02 01 06 00 03  02 01 18 00 03  02 00 16 00 03"},
      {0x103, "02 10 42 06 00 03  02 10 42 18 00 03  02 10 42 16 00 03"},
      {0x111, "02 10 50 06 00 03  02 10 50 18 00 03  02 10 50 16 00 03"}};
  int sequence = 0x12;
  for (const auto& [wanted, frames] : cases) {
    for (; sequence < wanted; ++sequence) Scanner_TX_NewScan(0);
    engine_->TakeWritten();
    EXPECT_EQ(Scanner_ACK_NewScan(), 1);
    EXPECT_EQ(Scanner_ABORT_NewScan(), 1);
    Scanner_AutoSync_NewScan();
    // The three calls together use up one number.
    ++sequence;
    EXPECT_EQ(engine_->TakeWritten(), Hex(frames)) << wanted;
  }
}

// The answers name 11, one below the first number, because no command is sent here. An expected
// {{}} is one message of length 0, while {} is no message at all. A new 02 drops the unfinished
// frame before it.
TEST_F(FramedEngineTest, AnswersEachKindOfFrameHoweverItIsSplit) {
  Open();
  const Bytes ack = Hex("02 11 06 00 03"), abort = Hex("02 11 18 00 03");
  // Three bytes, 508 and the final 03 make 512, the longest frame that is taken. The case with 509
  // makes 513 and gets no answer.
  const Bytes longest = Hex("02 20 60") + Bytes(508, 'x') + Hex("03");
  const struct {
    Bytes received, answer;
    std::vector<Bytes> posted;
  } cases[] = {{Hex("02 20 60 41 10 42 10 50 10 43 03"), ack, {Hex("02 20 60 41 02 10 03 03")}},
               {Hex("02 20 61 20 20 03"), abort, {{}}},
               {Hex("02 20 61 20 03"), {}, {}},
               {Hex("02 20 15 30 03"), abort, {}},
               {Hex("02 20 15 31 03"), {}, {}},
               {Hex("02 20 51 00 03"), ack, {}},
               {Hex("02 20 51 01 03"), {}, {}},
               {Hex("02 03 03"), {}, {}},
               {longest, ack, {longest}},
               {Hex("02 20 60") + Bytes(509, 0x60) + Hex("03"), {}, {}},
               {Hex("02") + Bytes(2000, 0x60) + Hex("03"), {}, {}},
               {Hex("FF 02 20 60 31  02 21 60 32 03"), ack, {Hex("02 21 60 32 03")}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    Receive(c.received);
    EXPECT_EQ(engine_->TakeWritten(), c.answer);
    EXPECT_EQ(TakeFrames(), c.posted);
    // The same bytes one at a time must give the same outcome as in one piece.
    for (const BYTE byte : c.received) Receive({byte});
    EXPECT_EQ(engine_->TakeWritten(), c.answer);
    EXPECT_EQ(TakeFrames(), c.posted);
  }
}

// The low three bits count the exchanges from 1 to 7 and return to 0; the first control byte also
// carries 08. Index 2 is the control byte as long as the sequence byte needs no escape, which
// holds for 12 to 19.
TEST_F(FramedEngineTest, CountsFinishedExchangesInTheControlByte) {
  Open();
  for (const BYTE control : Hex("69 62 63 64 65 66 67 60")) {
    Receive(Hex("02 20 51 00 03"));
    EXPECT_EQ(Command(26).at(2), control);
  }
}

// The messages carry pointers, and none is taken before all three frames have arrived, so a shared
// receive buffer would show up as changed bytes in the first frame.
TEST_F(FramedEngineTest, AFrameStaysWholeWhileItsMessageWaits) {
  Open();
  const Bytes first = Hex("02 20 60 31 31 31 03"), second = Hex("02 21 60 32 03");
  Receive(first + second + Hex("02 22 51 00 03"));
  EXPECT_THAT(TakeFrames(), ElementsAre(first, second));
}

TEST_F(FramedEngineTest, TwoThreadsNeverShareOrSwapASequenceByte) {
  Open();
  const auto send = [] {
    for (int i = 0; i < 100; ++i) Scanner_TX_NewScan(30);
  };
  InBackground other(send);
  // Makes the library acknowledge from its own thread while two others send commands.
  for (int i = 0; i < 100; ++i) engine_->Send(Hex("02 20 51 00 03"));
  send();
  other.Join();
  Sleep(0);

  int next = 0x12;
  for (const auto& write : engine_->TakeWrites()) {
    // An acknowledgement is five bytes long as long as its sequence byte is not escaped. The 200
    // commands run from 12 to D9, which avoids 02, 03 and 10.
    const bool is_ack = write.bytes.size() == 5;
    ASSERT_EQ(write.bytes[1], is_ack ? next - 1 : next++);
  }
  EXPECT_EQ(next, 0x12 + 200);
}

TEST_F(FramedEngineTest, DropsAFrameThatAFailedReadCutAndSurvivesBeingUnplugged) {
  Open();
  Sleep(0);
  // Three reads succeed and the next fails, which cuts the first frame. Its remaining bytes must
  // not be posted as a frame, and the second frame must still arrive.
  MakeFail("ReadFile", 1, 3);
  Receive(Hex("02 20 60 31 32 33 03  02 21 60 34 03"));
  Sleep(200);
  EXPECT_THAT(TakeFrames(), ElementsAre(Hex("02 21 60 34 03")));

  engine_->Unplug();
  EXPECT_THAT(window_.TakeMessages(1000), IsEmpty());
  EXPECT_EQ(Scanner_ABORT_NewScan(), 0);
  EXPECT_EQ(TimeOf(Scanner_PortClose_NewScan), 0u);
}

}  // namespace
}  // namespace ov410::test
