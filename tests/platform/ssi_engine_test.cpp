/*
 * Drives the OV410_1D_TC calls against a scripted scan engine on a simulated serial port. Opening
 * wakes the engine, sends it settings and asks for them back; if that fails, the library turns to
 * a plain serial engine behind the same calls. A barcode packet is acknowledged to the engine,
 * queued and announced to the window, and OV410_1D_TC_Result then takes the queue's barcodes one
 * by one. Times are the simulator's, so they can be checked exactly.
 */
#include "tests/platform/barcode_fixture.h"
#include "wince/control/output.h"

namespace ov410::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const Bytes kWakeUp = Hex("00");
const Bytes kParamSend = Hex("13 C6 04 08 FF 80 00 8A 08 2D 02 EE 01 EB 00 9F 01 88 FF F8 DA");
const Bytes kParamRequest = Hex("0A C7 04 08 80 8A 2D EE EB 9F FB 74");
// The first byte counts the packet without its two checksum bytes, which bring the sum to zero: 04
// + EB + 04 + 08 is FB, and 10000 less FB is FF05.
const Bytes kSleep = Hex("04 EB 04 08 FF 05");
const Bytes kHostAck = Hex("04 D0 04 08 FF 20");

const Bytes kAck = Hex("04 D0 00 00 FF 2C");
const Bytes kNak = Hex("05 D1 00 00 01 FF 29");
const Bytes kParameters = Hex("07 C6 00 00 FF 80 00 FD B4");

// Neither has the right checksum, which the library does not verify.
const Bytes kEan13 = Hex("09 F3 00 00 0B") + Ascii("F123") + Hex("00 00");
// After four header bytes come the type and a letter that is returned apart from the text: 01, B
// and 77 are fetched as 1|77|Code 39|B.
const Bytes kCode39 = Hex("08 F3 00 00 01") + Ascii("B77") + Hex("00 00");

// The same for every barcode: it carries no text, so the window has to fetch the result itself.
const Message kAnnouncement{5922, 0, 1};

class SsiEngineTest : public EngineTest {
 protected:
  // The usual answers of a willing engine. A test changes one by calling Always again for the same
  // request.
  SsiEngineTest() {
    SetModuleValue(u"1", 3);
    engine_->Always(kParamSend, kAck);
    engine_->Always(kParamRequest, kParameters);
    engine_->Always(kSleep, kAck);
    OV410_1D_TC_HWND(window_.handle());
  }

  // Drops the traces of opening, so that a test sees only what it causes itself. The assertion
  // leaves this helper only; the test goes on after a failed opening.
  void Open() {
    ASSERT_EQ(OV410_1D_TC_Open(), 1);
    TakeBoardTrace();
    engine_->TakeWritten();
  }

  // Room for 12 characters of type name includes the terminator, so names are cut to 11, as in
  // "Not Applica".
  static std::string Collect() { return Fetch(OV410_1D_TC_Result, 512, 12); }
  // An empty queue also gives a first field of 1, so that field does not tell whether there was a
  // barcode.
  static constexpr const char* kNothing = "1||Not Applica|";
};

TEST_F(SsiEngineTest, GoesFromOpenThroughABarcodeToClose) {
  EXPECT_EQ(TimeOf([] { EXPECT_EQ(OV410_1D_TC_Open(), 1); }), 420u);
  EXPECT_EQ(TakeBoardTrace(), "0 2 11 5 7 15 17");
  EXPECT_EQ(engine_->TakeWritten(), kWakeUp + kParamSend + kParamRequest);
  EXPECT_EQ(SettingsOfPort(1)->state.BaudRate, 9600u);
  EXPECT_EQ(+SettingsOfPort(1)->state.fRtsControl, RTS_CONTROL_DISABLE);

  EXPECT_EQ(OV410_1D_TC_ScanStart(), 1);
  OV410_1D_TC_ScanStop();
  OV410_1D_TC_ScanStop();
  EXPECT_EQ(OV410_1D_TC_ScanStart(), 1);
  TakeDebugOutput();
  Receive(kEan13);
  // 8 comes from starting and 7 from stopping. The second stop adds nothing, and the last 7 comes
  // from the barcode, which ends the scan by itself.
  EXPECT_EQ(TakeBoardTrace(), "8 7 8 7");
  EXPECT_EQ(engine_->TakeWritten(), kHostAck);
  EXPECT_THAT(TakeDebugOutput(), ElementsAre(u"Read DECODE_DATA { 11, 123, 3 }\n",
                                             u"\t09 F3 00 00 0B 46 31 32\n\t33 00 00 \n",
                                             u"Write CMD_ACK { 6 }\n", u"\t04 D0 04 08 FF 20 \n"));
  EXPECT_THAT(window_.TakeMessages(), ElementsAre(kAnnouncement));
  EXPECT_EQ(Collect(), "1|123|EAN 13|F");
  EXPECT_EQ(Collect(), kNothing);

  OV410_1D_TC_Close();
  EXPECT_EQ(engine_->TakeWritten(), kSleep);
  EXPECT_EQ(TakeBoardTrace(), "2 7 17");
  EXPECT_FALSE(SettingsOfPort(1));
  EXPECT_EQ(RunningThreadCount(), 0u);
}

TEST_F(SsiEngineTest, TakesSilenceForConsent) {
  engine_->Always(kParamSend, {});
  engine_->Always(kParamRequest, {});
  engine_->Always(kSleep, {});
  // The 420 of a normal opening and 3000 for each of the two answers that never come.
  EXPECT_EQ(TimeOf([] { EXPECT_EQ(OV410_1D_TC_Open(), 1); }), 6420u);
  EXPECT_EQ(engine_->TakeWritten(), kWakeUp + kParamSend + kParamRequest);
  EXPECT_EQ(TimeOf(OV410_1D_TC_Close), 3000u) << "It waits as long for the answer to SLEEP.";
  EXPECT_EQ(engine_->TakeWritten(), kSleep);
}

TEST_F(SsiEngineTest, FallsBackToTheSerialEngineWithTheSameWindow) {
  engine_->Always(kParamSend, kNak);
  EXPECT_EQ(OV410_1D_TC_Open(), 1);
  // A refusal of the settings ends the attempt: they are not asked for, the engine is sent to
  // sleep, and only then is the other engine addressed.
  EXPECT_EQ(engine_->TakeWritten(), kWakeUp + kParamSend + kSleep + Hex("02 4C"));
  Receive(Ascii("123\r"));
  EXPECT_EQ(window_.TakeMessages().size(), 1u);

  // Setting the window again must not lose the barcode that is already waiting.
  OV410_1D_TC_HWND(window_.handle());
  EXPECT_EQ(Collect(), "1|123||");
  OV410_1D_TC_Close();
  EXPECT_FALSE(SettingsOfPort(1));
}

// One case for each stage of opening. The failure strikes once, so the serial engine's own use of
// the same call succeeds and opening still returns 1.
TEST_F(SsiEngineTest, FallsBackWhenTheSystemFailsIt) {
  const std::pair<const char*, const WCHAR*> cases[] = {
      {"CreateFileW", u"Failed to create scaner port { 0x0000001F }\n"},
      {"SetCommTimeouts", u"Failed to SetCommTimeouts { 0x0000001F }\n"},
      {"GetCommState", u"Failed to GetCommState { 0x0000001F }\n"},
      {"CreateThread", u"Failed to create read thread { 0x0000001F }\n"},
      {"WriteFile", u"Failed to write WAKEUP\n"}};
  for (const auto& [call, trace] : cases) {
    SCOPED_TRACE(call);
    MakeFail(call);
    EXPECT_EQ(OV410_1D_TC_Open(), 1);
    EXPECT_THAT(TakeDebugOutput(), testing::Contains(trace));
    Receive(Ascii("123\r"));
    EXPECT_EQ(Collect(), "1|123||");
    OV410_1D_TC_Close();
  }
}

TEST_F(SsiEngineTest, DispatchesEveryPacketHoweverTheBytesAreSplit) {
  Open();
  // The longest text a packet can hold: its length byte FE is 254, less four header bytes, the
  // type and the letter.
  const std::string longest(248, '5');
  const Bytes stream = kEan13 + Hex("05 F6 00 00 01 FF 04") + Hex("FE F3 00 00 88 00") +
                       Ascii(longest) + Hex("00 00") + Hex("07 F3 00 00 33 41 39 00 00");
  // Size 1 cuts even inside the header, and 1000 delivers all four packets at once, as the stream
  // has 283 bytes.
  for (const std::size_t size : {1u, 2u, 5u, 100u, 1000u}) {
    SCOPED_TRACE(size);
    for (std::size_t start = 0; start < stream.size(); start += size) {
      Receive({stream.begin() + start, stream.begin() + std::min(start + size, stream.size())});
    }
    // Three of the four packets are barcodes; the one with F6 is neither announced nor
    // acknowledged.
    EXPECT_EQ(window_.TakeMessages(), std::vector(3, kAnnouncement));
    EXPECT_EQ(engine_->TakeWritten(), kHostAck + kHostAck + kHostAck);
    EXPECT_EQ(Collect(), "1|123|EAN 13|F");
    EXPECT_EQ(Collect(), "1|" + longest + "|UPC A with |");
    EXPECT_EQ(Collect(), "1|9|Unknown|A");
  }
}

TEST_F(SsiEngineTest, DropsWhatIsNoGoodPacketAndRecovers) {
  Open();
  // Among these are lengths too small for a header or for a barcode, and two packets that enclose
  // a good one. FF covers 255 bytes: 4 of header, 11 of kEan13 and 242 more. Such a packet must be
  // skipped as a whole, or the enclosed barcode would be acknowledged and collected too.
  const Bytes cases[] = {Hex("00"),
                         Hex("FF"),
                         Hex("02 D0 FF 2E"),
                         Hex("05 F3 00 00 0B FE FD"),
                         Hex("FF F3 00 00") + kEan13 + Bytes(242, '1'),
                         Hex("0F 77 00 00") + kEan13 + Hex("00 00"),
                         Bytes(20'000, 0x55)};
  for (const Bytes& rubbish : cases) {
    SCOPED_TRACE(&rubbish - cases);
    Receive(rubbish + kCode39);
    EXPECT_EQ(engine_->TakeWritten(), kHostAck);
    EXPECT_EQ(Collect(), "1|77|Code 39|B");
  }

  // Only 6 of 11 bytes arrive. Unless the pause discards them, the first 5 bytes of the next
  // packet would complete this one and spoil both.
  Receive(Hex("09 F3 00 00 0B 46"));
  Sleep(1000);
  Receive(kCode39);
  EXPECT_EQ(Collect(), "1|77|Code 39|B");
  EXPECT_EQ(Collect(), kNothing);
}

TEST_F(SsiEngineTest, SignalsAndThenTypesOrPastesTheBarcodeJustScanned) {
  Open();
  for (const WCHAR* name : {u"ResultType", u"PlaySound", u"Vibrator"}) {
    OV410_SetDWORDRegistry1DT(name, 1);
  }
  Receive(kCode39);  // Announced, and not yet fetched.
  window_.TakeMessages();
  TakeBoardTrace();

  // 12 means that the scan was started, and 1 that one is already under way.
  EXPECT_EQ(OV410_1D_TC_EmlStart(), 12);
  EXPECT_EQ(OV410_1D_TC_EmlStart(), 1);
  Receive(kEan13);
  // Typing starts 400 after the barcode, so one step earlier the sound has been played but no key
  // pressed.
  Sleep(399);
  EXPECT_EQ(TakeSoundPaths(), u"\\Windows\\Success.wav");
  EXPECT_EQ(TakePressedKeys(), "");
  EXPECT_THAT(window_.TakeMessages(1), IsEmpty());
  EXPECT_EQ(TakePressedKeys(), "31 32 33");
  EXPECT_EQ(TakeBoardTrace(), "8 809:1 809:0 7");

  OV410_SetDWORDRegistry1DT(u"ResultType", 2);
  EXPECT_EQ(OV410_1D_TC_EmlStart(), 12);
  Receive(kEan13);
  PumpFor(400);
  EXPECT_EQ(ClipboardText(), u"123");
  // Only the barcode scanned before is in the queue: those typed or pasted are neither queued nor
  // announced.
  EXPECT_EQ(Collect(), "1|77|Code 39|B");
  EXPECT_EQ(Collect(), kNothing);
}

TEST_F(SsiEngineTest, ForgetsItsWindowAtCloseButNotItsBarcodes) {
  Open();
  Receive(kEan13);
  OV410_1D_TC_Close();
  // No window is set again after closing, so the second barcode is queued without an announcement.
  Open();
  Receive(kCode39);
  EXPECT_THAT(window_.TakeMessages(), ElementsAre(kAnnouncement));
  EXPECT_EQ(Collect(), "1|123|EAN 13|F");
  EXPECT_EQ(Collect(), "1|77|Code 39|B");
}

TEST_F(SsiEngineTest, SurvivesBeingUnplugged) {
  Open();
  engine_->Unplug();
  // Gives the reading thread the chance to notice the loss and end.
  Sleep(0);
  EXPECT_EQ(RunningThreadCount(), 0u);
  // With the engine gone, closing must not spend 3000 waiting for an answer to SLEEP.
  EXPECT_EQ(TimeOf(OV410_1D_TC_Close), 0u);
  EXPECT_EQ(OV410_1D_TC_Open(), 0);
}

}  // namespace
}  // namespace ov410::test
