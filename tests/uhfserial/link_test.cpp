// How OV410UHF finds and opens the module, and what it makes of the module's bytes.

#include "tests/uhfserial/serial_module_test.h"
#include "wince/control/faults.h"
#include "wince/control/output.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using namespace wince::control;
using testing::ElementsAre;
using testing::IsEmpty;

// Loaded when the probe gets no proper answer from the module, so whether it is loaded tells which
// of the two serves the calls.
constexpr WCHAR kRadio[] = u"OVKSUHF.dll";

class LinkTest : public SerialModuleTest {
 protected:
  // Each message that the bytes lead to, with the text that it announces.
  using Heard = std::vector<std::pair<Message, std::u16string>>;

  // The text is fetched while each message is handled: GET_RESULT hands out the latest text, so
  // one fetch after two frames would lose the first.
  Heard Hear(const Bytes& bytes) {
    Heard heard;
    window_.OnMessage([&](const Message& message) { heard.emplace_back(message, Result()); });
    module_->Send(bytes);
    window_.TakeMessages(1);
    // The handler refers to the local list, so it is taken off before that list goes out of scope.
    window_.OnMessage({});
    return heard;
  }
};

TEST_F(LinkTest, PowersTheModuleAndProbesIt) {
  const DWORD start = GetTickCount();
  EXPECT_EQ(OV410UHF_PowerOnInit(), 1);
  EXPECT_EQ(OV410UHF_PowerON(), 1);
  // The wake byte goes out after 3000 ms, and the 100 ms for its answer are waited out although
  // the ping comes after 5.
  EXPECT_EQ(GetTickCount() - start, 3100u);
  EXPECT_EQ(TakeBoardTrace(), "804:2 20 22");
  const auto writes = module_->TakeWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].bytes, kWake);
  EXPECT_EQ(writes[0].tick_count - start, 3000u);
  EXPECT_FALSE(SettingsOfPort(9));
  EXPECT_EQ(TextOf(OV410UHF_GetLibVersion), u"0852");

  Open();
  EXPECT_EQ(OV410UHF_PowerON(), 1);
  EXPECT_FALSE(IsLibraryLoaded(kRadio));
  Open();
  TakeBoardTrace();
  // No Close comes first: PowerOFF itself closes the port and ends the reader thread. It gives 12
  // here, but 1 when the radio has served.
  EXPECT_EQ(OV410UHF_PowerOFF(), 12);
  EXPECT_EQ(TakeBoardTrace(), "20 23");
  EXPECT_EQ(OV410UHF_IsOpen(), 0);
  EXPECT_EQ(RunningThreadCount(), 0u);
}

TEST_F(LinkTest, AnyOtherAnswerToTheProbeMeansTheRadio) {
  // Each answer misses the ping in one way: a byte short, a byte over, 91 for 90 in the fourth
  // place, or whole but 1 ms after the 100 ms are over.
  const std::pair<Bytes, DWORD> answers[] = {
      {Hex("7E 02 90 90"), 5}, {kPing + Hex("7D"), 5}, {Hex("7E 02 90 91 7D"), 5}, {kPing, 101}};
  for (const auto& [answer, delay] : answers) {
    module_->Always(kWake, answer, delay);
    EXPECT_NE(OV410UHF_PowerON(), 0);
    EXPECT_EQ(TextOf(OV410UHF_GetLibVersion), u"268");
  }
  EXPECT_EQ(OV410UHF_PowerOFF(), 1);
  EXPECT_FALSE(IsLibraryLoaded(kRadio));

  // With neither module nor radio, PowerON gives 0 and the library reports its own version again.
  // The failure strikes one call, so the next PowerON loads the radio.
  MakeFail("LoadLibraryW");
  EXPECT_EQ(OV410UHF_PowerON(), 0);
  EXPECT_EQ(TextOf(OV410UHF_GetLibVersion), u"0852");

  EXPECT_NE(OV410UHF_PowerON(), 0);
  // Not a ping, as it has neither 7E nor 7D, yet five bytes with 90 in the fourth place pass for
  // the module. The radio loaded just before is let go.
  module_->Always(kWake, Hex("01 02 03 90 05"));
  EXPECT_EQ(OV410UHF_PowerON(), 1);
  EXPECT_FALSE(IsLibraryLoaded(kRadio));
}

TEST_F(LinkTest, TheRadioServesWhatItCanInTheModulesPlace) {
  module_->Always(kWake, {});
  ASSERT_NE(OV410UHF_PowerON(), 0);
  // Drops the wake byte of the probe, so that the last check of this test shows that nothing more
  // went to COM9 once the radio had taken over.
  module_->TakeWrites();
  OV410UHF_HWND(window_.handle());
  EXPECT_EQ(OV410UHF_BankSelectWrite('3', 0, u"BEEF", nullptr), 0);
  EXPECT_EQ(Result(), u"Not Opened");
  ASSERT_EQ(OV410UHF_Open(), 1);
  EXPECT_EQ(OV410UHF_IsOpen(), 1);
  EXPECT_EQ(TextOf(OV410UHF_GetFirmwareVersion), u"v268");

  window_.TakeMessages();
  // These calls are refused with 0, and no message follows that an application could wait for.
  EXPECT_EQ(OV410UHF_SET_Hopping('0'), 0);
  EXPECT_EQ(OV410UHF_SET_BuzzerOnOff(1), 0);
  EXPECT_EQ(OV410UHF_READ_USER_MEMORY(0, 1), 0);
  EXPECT_EQ(OV410UHF_ReadEPC('e'), 0);
  EXPECT_THAT(window_.TakeMessages(500), IsEmpty());

  // The EPC bank begins with a CRC word and a PC word, so the six words of this EPC are words 2 to
  // 7, and word 7 is its last four digits, 0002.
  EXPECT_EQ(OV410UHF_BankSelectRead_TagSelect('1', 7, 1, u"303402420C41000000000002", nullptr), 1);
  window_.TakeMessages(500);
  EXPECT_EQ(Result(), u"0002");

  // A radio function that cannot be looked up counts as a refusal: IsOpen gives 0 although the
  // radio was opened above.
  MakeFail("GetProcAddressW");
  EXPECT_EQ(OV410UHF_IsOpen(), 0);
  EXPECT_EQ(OV410UHF_PowerOFF(), 1);
  EXPECT_THAT(module_->TakeWritten(), IsEmpty());
}

TEST_F(LinkTest, OpensThePortAndAsksForTheFirmware) {
  const DWORD start = GetTickCount();
  ASSERT_EQ(OV410UHF_Open(), 1);
  // The query goes out at 150 ms, and 60 ms are then left for its answer, used up even when it
  // comes after 5. At 61 ms, as below, it is too late.
  EXPECT_EQ(GetTickCount() - start, 210u);
  const auto writes = module_->TakeWrites();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[1].bytes, kVersionQuery);
  EXPECT_EQ(writes[1].tick_count - start, 150u);
  EXPECT_THAT(window_.TakeMessages(), ElementsAre(kData));
  const PortSettings settings = SettingsOfPort(9).value();
  EXPECT_EQ(settings.state.BaudRate, 115200u);
  // The reader thread's reads return with what has come, or after a short wait for the first byte.
  EXPECT_EQ(settings.timeouts.ReadIntervalTimeout, MAXDWORD);
  EXPECT_EQ(settings.timeouts.ReadTotalTimeoutMultiplier, MAXDWORD);
  EXPECT_EQ(settings.timeouts.ReadTotalTimeoutConstant, 50u);
  // Every byte is data, and a write that the line holds fails rather than waits for ever.
  EXPECT_FALSE(settings.state.fOutX || settings.state.fInX || settings.state.fNull);
  // Windows allows the multiplier for each byte plus the constant: 506 ms for the six bytes of the
  // version query.
  EXPECT_EQ(settings.timeouts.WriteTotalTimeoutMultiplier, 1u);
  EXPECT_EQ(settings.timeouts.WriteTotalTimeoutConstant, 500u);

  // A second Open is refused and leaves the first as it was, firmware included.
  EXPECT_EQ(OV410UHF_Open(), 0);
  EXPECT_EQ(TextOf(OV410UHF_GetFirmwareVersion), u"83");
  EXPECT_EQ(OV410UHF_Close(), 0);
  EXPECT_FALSE(SettingsOfPort(9));

  // An answer that comes too late leaves the firmware unknown.
  module_->Always(kVersionQuery, Frame(0x05, "nv83", 0x13), 61);
  ASSERT_EQ(OV410UHF_Open(), 1);
  // The port opens without a known firmware, but a call that depends on the firmware is then
  // turned down in words.
  EXPECT_EQ(OV410UHF_SET_Session('1'), 0);
  EXPECT_EQ(Result(), u"Not Supported");
}

TEST_F(LinkTest, AFailedOpenLeavesThePortFree) {
  // One step of opening fails in each round, so whatever the steps before it acquired has to be
  // given back.
  for (const char* call :
       {"CreateFileW", "SetCommTimeouts", "GetCommState", "SetCommState", "CreateThread"}) {
    MakeFail(call);
    EXPECT_EQ(OV410UHF_Open(), 0) << call;
    EXPECT_EQ(OV410UHF_IsOpen(), 0);
    EXPECT_FALSE(SettingsOfPort(9));
  }
  // Five failures leave a single line, the one about the invalid handle that a failed CreateFileW
  // returns.
  EXPECT_THAT(TakeDebugOutput(), ElementsAre(u"\t\t[mQRBX]\tg_hCom == INVALID_HANDLE_VALUE\t\n"));
}

TEST_F(LinkTest, FramesBecomeMessagesAndTexts) {
  const auto long_data = [](char frame_class, std::size_t size) {
    return frame_class + std::string(size, 'A');
  };
  // The length byte counts the class, the data and the check, which is the XOR of class and data:
  // for "nq5" 4 and 6E^71^35 = 2A. In the two A1 frames it is that count's remainder by 255: 263
  // letters make 265, sent as 10, and 253 make 255, sent as 0. The bytes B0 A1 are one Hangul
  // syllable in code page 949.
  const std::pair<Bytes, Heard> cases[] = {
      {kPing, {{kReady, u""}}},
      {Frame(0x04, "nq5", 0x2A), {{kData, u"5"}}},
      {Frame(0x05, "nx\xB0\xA1", 0x07), {{kData, u"\uAC00"}}},
      {Frame(0x09, "np0q5123", 0x5A), {{kData, u"p0q5123"}}},
      {Frame(0x08, "np0q512", 0x69), {{kData, u"0q512"}}},
      {Frame(0x02, "n", 0x6E), {{kData, u""}}},
      {kFirstTag + kSecondTag, {{kLongData, u"1000AAAA0001"}, {kLongData, u"1000AAAA0002"}}},
      {Frame(10, long_data('\xA1', 263), 0xE0), {{kLongData, std::u16string(263, u'A')}}},
      {Frame(255, long_data('\xA5', 1528), 0xA5), {{kLongData, std::u16string(1528, u'A')}}},
      {Frame(0x03, "zz", 0x00) + Hex("7D 41 7D"), {}},

      // Zero bytes are noise, but a length byte or check byte is data whatever its value.
      {Hex("00 00 7E 06 A0 41 00 42 43 44 00 A4 00 7D"), {{kLongData, u"ABCD"}}},
      {Frame(0x7D, long_data('\xA0', 123), 0xE1), {{kLongData, std::u16string(123, u'A')}}},
      {Frame(0x00, long_data('\xA1', 253), 0xE0), {{kLongData, std::u16string(253, u'A')}}},
      {Frame(0x05, "nq5W", 0x7D), {{kData, u"5W"}}},
      {Frame(0x05, "nq5*", 0x00), {{kData, u"5*"}}},

      // A frame ends where its length byte says, whatever comes between; what comes before a
      // frame's start is dropped.
      {Frame(0x05, "nq5}", 0x57), {{kData, u"5}"}}},
      {Hex("31 7D 00 32") + kFirstTag, {{kLongData, u"1000AAAA0001"}}},
  };
  Open();
  for (const auto& c : cases) EXPECT_EQ(Hear(c.first), c.second) << "case " << &c - cases;
}

TEST_F(LinkTest, ADamagedFrameCostsOnlyItself) {
  // A failed check is the one kind of damage here that is announced; a frame with a wrong start,
  // length or end vanishes silently.
  const Heard data_error = {{kResult, u"Data Error"}};
  const std::pair<const char*, Heard> cases[] = {
      {"7E 06 A0 41 42 43 44 A5 7D", data_error},  // The check fails.
      {"7E 06 A0 41 42 44 A4 7D", {}},             // Short of a byte.
      {"7E 06 A0 41 7D", {}},
      {"7F 06 A0 41 42 43 44 A4 7D", {}},  // No start.
      {"7E 00 A0 41 7D", {}},              // No room for a class.
      {"7E FF A5 41 42 43 44 A1 7D", {}},  // The length byte promises far more.
  };
  Open();
  for (const auto& [damaged, heard] : cases) {
    EXPECT_EQ(Hear(Hex(damaged)), heard) << damaged;
    // The healthy tag shows that no remains are left in its way. After 7E 06 A0 41 42 44 A4 7D the
    // six counted bytes reach to the 7D, so the tag's own 7E comes where the end byte belongs.
    EXPECT_EQ(Hear(kFirstTag), (Heard{{kLongData, u"1000AAAA0001"}})) << damaged;
  }
}

// What the module had begun to send may be cut off anywhere, by a purge or a reset of the module;
// and frames may come in pieces of any size.
TEST_F(LinkTest, AFrameCutShortCostsOnlyItself) {
  Open();
  const ByteView tag = kFirstTag;
  // A tag frame has 17 bytes: 1 leaves the bare start, 2 adds the length, 15 stops before the
  // check and 16 lacks just the 7D.
  for (const std::size_t kept : {1, 2, 5, 10, 15, 16}) {
    module_->Send(tag.first(kept));
    Sleep(300);
    EXPECT_EQ(Hear(kSecondTag), (Heard{{kLongData, u"1000AAAA0002"}})) << kept << " bytes";
    EXPECT_EQ(Hear(kFirstTag), (Heard{{kLongData, u"1000AAAA0001"}})) << kept << " bytes";
  }
  // No pause helps here. Eight of the fourteen counted bytes have come, so going by the length
  // alone would swallow the first six bytes of the second frame.
  EXPECT_EQ(Hear(Bytes(tag.begin(), tag.begin() + 10) + kSecondTag),
            (Heard{{kLongData, u"1000AAAA0002"}}));

  for (const std::uint8_t byte : kSecondTag) {
    module_->Send({&byte, 1});
    Sleep(10);
  }
  // Nothing is sent: the frame was completed by the loop, and its message is already waiting.
  EXPECT_EQ(Hear({}), (Heard{{kLongData, u"1000AAAA0002"}}));
}

TEST_F(LinkTest, StatusRepliesBecomeWords) {
  const std::pair<const char*, const WCHAR*> cases[] = {
      {"00", u"Other Error"},
      {"01", u"Success"},
      {"03", u"Memory Overrun"},
      {"04", u"Memory Locked"},
      {"05", u"Not Detect"},
      {"16", u"Not Detect"},
      {"0B", u"Insufficient Tag Power"},
      {"0F", u"Non-specific Error"},
      {"FF", u"Multi Read Stop"},
      {"1F", u""},
      {"02", u""},
  };
  Open();
  for (const auto& [status, text] : cases) {
    // The status travels as two hex digits in ASCII, not as one byte, so for 01 the check is
    // AE^30^31 = AF. For a code without words Report expects no message at all.
    module_->Send(Frame(0x04, std::string("\xAE") + status, 0xAE ^ status[0] ^ status[1]));
    Sleep(1);
    EXPECT_EQ(Report(), text) << status;
  }
}

TEST_F(LinkTest, FetchingTakesTheLatestTextAndLeavesAnArrivingFrame) {
  Open();
  const ByteView tag = kFirstTag;
  module_->Send(kFirstTag + kSecondTag);
  module_->Send(tag.first(7));
  Sleep(1);
  // The first tag's text has been overwritten unfetched. The seven bytes of the third frame must
  // survive this fetch and the null one, or the rest of it would make no message.
  EXPECT_EQ(Result(), u"1000AAAA0002");
  EXPECT_EQ(OV410UHF_GET_RESULT(nullptr), 0);
  module_->Send(tag.subspan(7));
  Sleep(1);
  EXPECT_EQ(Result(), u"1000AAAA0001");

  // Stopping forgets both.
  module_->Send(kSecondTag);
  module_->Send(tag.first(7));
  window_.TakeMessages(1);
  EXPECT_EQ(OV410UHF_Stop(), 1);
  EXPECT_EQ(module_->TakeWritten(), Ascii("#"));
  EXPECT_EQ(Result(), u"");
  EXPECT_EQ(Hear(kFirstTag), (Heard{{kLongData, u"1000AAAA0001"}}));
}

TEST_F(LinkTest, WakingTakesNoMessageOfTheApplication) {
  Open();
  TestWindow other;
  PostMessageW(window_.handle(), WM_USER + 1, 2, 3);
  // 1596 is also the number of the ready message, so a wait that went by the number alone, and not
  // by the window, would take this one.
  PostMessageW(other.handle(), 1596, 4, 5);
  OV410UHF_ReadEPC('e');
  EXPECT_THAT(window_.TakeMessages(), ElementsAre(Message{WM_USER + 1, 2, 3}));
  EXPECT_THAT(other.TakeMessages(), ElementsAre(Message{1596, 4, 5}));

  module_->Always(kWake, {});
  // PeekMessageW hands out WM_QUIT whatever range it is asked for, so a wait for the silent module
  // can pick it up and has to put it back.
  PostQuitMessage(7);
  OV410UHF_ReadEPC('e');
  MSG message{};
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
}

TEST_F(LinkTest, OutlivesABabblingAndAnUnpluggedModule) {
  Open();
  EXPECT_THAT(Hear(Hex("7E 05 6E") + Bytes(9000, 'x') + Hex("7D")), IsEmpty());
  EXPECT_EQ(Hear(Hex("7E 05 6E") + Bytes(9000, 'x') + kFirstTag),
            (Heard{{kLongData, u"1000AAAA0001"}}))
      << "What overruns its length is dropped up to the start of the next frame.";
  // An A5 frame may run far beyond its length byte, as the one of 1528 letters does, but 9000
  // bytes are too many even for that class.
  EXPECT_EQ(Hear(Hex("7E FF A5") + Bytes(9000, 'x') + kFirstTag),
            (Heard{{kLongData, u"1000AAAA0001"}}));

  // A reader that spun would keep this time from passing.
  module_->Unplug();
  Sleep(5000);
  EXPECT_EQ(OV410UHF_SET_QValue(5), 0);
  OV410UHF_Close();
  EXPECT_EQ(RunningThreadCount(), 0u);
}

TEST_F(LinkTest, ReadsOnAfterAFailedRead) {
  Open();
  // The reader thread has to outlive the failed read. Whatever becomes of the lone 7E, the tag
  // that follows must come through.
  MakeFail("ReadFile");
  EXPECT_THAT(Hear(Hex("7E")), IsEmpty());
  Sleep(100);
  EXPECT_EQ(Hear(kFirstTag), (Heard{{kLongData, u"1000AAAA0001"}}));
}

}  // namespace
}  // namespace ov410::test
