#include "tests/platform/barcode_fixture.h"

#include <sstream>
#include <string>
#include <utility>

namespace ov410::test {
namespace {

const Bytes kConfigurationRequest = Hex("02 4C");
const Bytes kWithLetters = Hex("4C 00 00 00 00 10 0D");
const Bytes kWithoutLetters = Hex("4C FF FF FF FF EF FF 0D");

class SerialEngineTest : public EngineTest {
 protected:
  void Open(const Bytes& configuration = kWithLetters) {
    engine_->Expect(kConfigurationRequest, configuration);
    OV410_1D_TC_HWND(window_.handle());
    ASSERT_EQ(OV410_1D_TC_Open(), 1);
    TakeBoardTrace();
  }

  void OpenForWaiting() {
    engine_->Expect(kConfigurationRequest, kWithLetters);
    ASSERT_EQ(OV410_1D_Scan_Open(), 1);
    TakeBoardTrace();
  }

  static std::string Collect() { return Fetch(OV410_1D_TC_Result, 512, 12); }
  static std::string ScanAndWait() { return Fetch(OV410_1D_Scan_Result, 512, 12); }
};

TEST_F(SerialEngineTest, GoesFromOpenThroughABarcodeToClose) {
  engine_->Expect(kConfigurationRequest, kWithLetters);
  OV410_SetEmulKey(window_.handle(), 1);
  OV410_1D_TC_HWND(window_.handle());
  EXPECT_EQ(TimeOf([] { EXPECT_EQ(OV410_1D_TC_Open(), 1); }), 720u);
  EXPECT_EQ(TakeBoardTrace(), "0 2 11 5 7 15 18 7");
  EXPECT_EQ(engine_->TakeWritten(), kConfigurationRequest);
  EXPECT_EQ(SettingsOfPort(1)->state.BaudRate, 9600u);
  EXPECT_EQ(Collect(), "0|||?") << "The configuration is no barcode.";

  EXPECT_EQ(OV410_1D_TC_ScanStart(), 1);
  EXPECT_EQ(OV410_1D_TC_ScanStart(), 0);
  EXPECT_EQ(TakeBoardTrace(), "2 8");
  Receive(Ascii("M123"));
  Sleep(5000);
  Receive(Ascii("45\r"));
  EXPECT_EQ(TakeBoardTrace(), "7");

  const auto messages = window_.TakeMessages();
  ASSERT_THAT(messages, testing::ElementsAre(testing::FieldsAre(5922, testing::_, 1)));
  EXPECT_EQ(TextAt(reinterpret_cast<const WCHAR*>(messages[0].wparam)), u"12345");
  EXPECT_EQ(OV410_1D_TC_Result(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(Collect(), "1|12345|CODE39|M");
  EXPECT_EQ(Collect(), "0|||?");

  OV410_1D_TC_Close();
  EXPECT_EQ(TakeBoardTrace(), "3 8 809:0");
  EXPECT_FALSE(SettingsOfPort(1));
  EXPECT_EQ(RunningThreadCount(), 0u);
  EXPECT_EQ(OsKeyValue(u"Emul1"), 0u);
}

TEST_F(SerialEngineTest, NamesTheSymbologyByItsLetter) {
  Open();
  const std::pair<std::string, std::string> cases[] = {
      {"F12345678", "1|12345678|EAN-8|F"},
      {"F123456789", "1|123456789|EAN-13|F"},
      {"O7", "1|7|MSI/PLESSEY|O"},
      {"m99", "1|99||m"},
      {"K\xC7\xD1", "1|한|CODE 128|K"},
      {"A" + std::string(510, '7'), "1|" + std::string(510, '7') + "|UPC-A|A"},
      {"M", "0|||?"},
      {"", "0|||?"}};
  for (const auto& [line, result] : cases) {
    Receive(Ascii(line + "\r"));
    EXPECT_EQ(Collect(), result);
  }
}

TEST_F(SerialEngineTest, KeepsEachBarcodeUntilItIsFetched) {
  Open();
  Receive(Ascii("M111\rA222\r"));
  const auto messages = window_.TakeMessages();
  ASSERT_EQ(messages.size(), 2u);
  const auto text_of = [&](std::size_t i) {
    return std::u16string(TextAt(reinterpret_cast<const WCHAR*>(messages[i].wparam)));
  };
  EXPECT_EQ(text_of(0), u"111");
  EXPECT_EQ(text_of(1), u"222");
  EXPECT_EQ(Collect(), "1|111|CODE39|M");
  EXPECT_EQ(text_of(0), u"") << "A text that has been fetched is gone.";
  EXPECT_EQ(text_of(1), u"222");
  EXPECT_EQ(Collect(), "1|222|UPC-A|A");
  EXPECT_EQ(Collect(), "0|||?");

  // The oldest go when more arrive than the library keeps, and the texts of the others stay.
  for (int i = 0; i < 20; ++i) Receive(Ascii("M" + std::to_string(i) + "\r"));
  const auto many = window_.TakeMessages();
  ASSERT_EQ(many.size(), 20u);
  EXPECT_EQ(TextAt(reinterpret_cast<const WCHAR*>(many[4].wparam)), u"4");
  for (int i = 4; i < 20; ++i) EXPECT_EQ(Collect(), "1|" + std::to_string(i) + "|CODE39|M");
  EXPECT_EQ(Collect(), "0|||?");
}

TEST_F(SerialEngineTest, AsksForTheConfigurationOnlyAtTheFirstOpen) {
  Open(kWithoutLetters);
  EXPECT_EQ(OV410_1D_TC_Open(), 0);
  EXPECT_EQ(OV410_1D_Scan_Open(), 0);
  EXPECT_EQ(ScanAndWait(), "0|old|old|?");
  EXPECT_EQ(OV410_1D_TC_ScanStart(), 1);
  OV410_1D_TC_Close();

  EXPECT_EQ(TimeOf([] { EXPECT_EQ(OV410_1D_TC_Open(), 1); }), 220u);
  EXPECT_EQ(engine_->TakeWritten(), kConfigurationRequest);
  EXPECT_EQ(OV410_1D_TC_ScanStart(), 1) << "The scan that was cut off by the close is over.";
  Receive(Ascii("M12345\r"));
  EXPECT_EQ(Collect(), "1|M12345||");
}

TEST_F(SerialEngineTest, TypesOrPastesAndThenSignals) {
  Open();
  for (const WCHAR* name : {u"ResultType", u"Terminator", u"PlaySound", u"Vibrator"}) {
    OV410_SetDWORDRegistry1DT(name, 1);
  }
  EXPECT_EQ(OV410_1D_TC_EmlStart(), 12);
  Receive(Ascii("M42\r"));
  EXPECT_EQ(TakePressedKeys(), "34 32 0D");
  EXPECT_EQ(TakeSoundPaths(), u"\\Windows\\Success.wav");
  EXPECT_THAT(window_.TakeMessages(300), testing::IsEmpty());
  EXPECT_EQ(TakeBoardTrace(), "2 8 7 809:1 809:0");

  OV410_SetDWORDRegistry1DT(u"ResultType", 2);
  Receive(Ascii("M43\r"));
  EXPECT_EQ(ClipboardText(), u"43");
  EXPECT_EQ(TakePressedKeys(), "11 56 0D");
  EXPECT_EQ(TimeOf(OV410_1D_TC_Close), 300u) << "It waits for the thread, which is vibrating.";
}

// Each announced barcode is owed to its message. A typed one has been delivered by typing, and is
// kept only until the next barcode of either kind, so that an application in key emulation, which
// never fetches, does not fall behind.
TEST_F(SerialEngineTest, KeepsATypedBarcodeOnlyUntilTheNextBarcode) {
  Open();
  OV410_SetDWORDRegistry1DT(u"ResultType", 1);
  // A line after "+" is typed, one without it announced; "?" fetches, and "-" is nothing fetched.
  const std::pair<std::string, std::string> cases[] = {
      {"?", "-"},
      {"+M111 ? ?", "111 -"},
      {"+M111 +M222 A333 ? ?", "333 -"},
      {"A222 +M333 ? ? ?", "222 333 -"},
      {"+M111 +M222 A333 ? A444 ? ?", "333 444 -"},
      {"A111 +M222 A333 +M444 ? ? ? ?", "111 333 444 -"},
      {"+M111 +M ?", "-"},
      {"+M111 M ?", "-"},
  };
  for (const auto& [scans, fetched] : cases) {
    std::string got;
    std::istringstream steps(scans);
    for (std::string step; steps >> step;) {
      if (step == "?") {
        const std::string result = Collect();
        got += (got.empty() ? "" : " ") +
               (result.starts_with('0') ? "-" : result.substr(2, result.find('|', 2) - 2));
      } else if (step.starts_with('+')) {
        OV410_1D_TC_EmlStart();
        Receive(Ascii(step.substr(1) + "\r"));
      } else {
        OV410_1D_TC_ScanStart();
        Receive(Ascii(step + "\r"));
      }
    }
    EXPECT_EQ(got, fetched) << scans;
    window_.TakeMessages();
    TakePressedKeys();
  }
}

TEST_F(SerialEngineTest, DeliversNoPartOfALineThatIsTooLongOrCutShort) {
  Open(kWithoutLetters);
  OV410_1D_TC_ScanStart();
  Receive(Bytes(512, 'x') + Ascii("\r"));
  EXPECT_EQ(OV410_1D_TC_ScanStart(), 1);

  MakeFail("ReadFile", 1, 2);
  Receive(Ascii("123456\r"));
  EXPECT_THAT(window_.TakeMessages(200), testing::IsEmpty());
  EXPECT_EQ(Collect(), "0|||?");
  Receive(Ascii("next\r"));
  EXPECT_EQ(Collect(), "1|next||");

  // Babble that never ends its line does not cost a later barcode.
  Receive(Bytes(5000, 'x'));
  Sleep(1000);
  Receive(Ascii("later\r"));
  EXPECT_EQ(Collect(), "1|later||");
}

TEST_F(SerialEngineTest, SurvivesBeingUnplugged) {
  Open();
  OV410_SetDWORDRegistry1DT(u"ResultType", 1);
  OV410_1D_TC_EmlStart();
  Receive(Ascii("M123"));
  engine_->Unplug();
  EXPECT_THAT(window_.TakeMessages(1000), testing::IsEmpty());
  EXPECT_EQ(TakePressedKeys(), "");
  EXPECT_EQ(Collect(), "0|||?");
  EXPECT_EQ(TimeOf(OV410_1D_TC_Close), 0u);
  EXPECT_EQ(OV410_1D_TC_Open(), 0);
}

TEST_F(SerialEngineTest, AFailedOpenLeavesThePortFree) {
  for (const auto open : {OV410_1D_TC_Open, OV410_1D_Scan_Open}) {
    for (const char* call : {"CreateFileW", "SetCommTimeouts", "GetCommState"}) {
      MakeFail(call);
      EXPECT_EQ(open(), 0) << call;
      EXPECT_FALSE(SettingsOfPort(1)) << call;
    }
  }
  MakeFail("CreateThread");
  EXPECT_EQ(OV410_1D_TC_Open(), 0);
  MakeFail("SetCommState");
  EXPECT_EQ(OV410_1D_TC_Open(), 1);
}

TEST_F(SerialEngineTest, ScansWhileTheCallerWaits) {
  OpenForWaiting();
  Receive(Ascii("Mstale\r"));
  engine_->SendAfter(1500, Ascii("N12"));
  engine_->SendAfter(3000, Ascii("34\r"));
  EXPECT_EQ(ScanAndWait(), "1|1234|CODABAR|N");
  EXPECT_EQ(TakeBoardTrace(), "2 8 7");
  EXPECT_EQ(Collect(), "1|1234|CODABAR|N");

  EXPECT_EQ(TimeOf([] { EXPECT_EQ(ScanAndWait(), "0|old|old|?"); }), 2001u);
  EXPECT_EQ(TakeBoardTrace(), "2 8 7");
  EXPECT_NE(OV410_1D_Scan_Close(), 0);
  EXPECT_EQ(TakeBoardTrace(), "3 8 809:0");
  EXPECT_EQ(ScanAndWait(), "0|old|old|?");
}

TEST_F(SerialEngineTest, KeepsATimeOutOfAtLeastHalfASecond) {
  EXPECT_EQ(OV410_1D_Scan_SetTimeout(3000), 0);
  EXPECT_EQ(OV410_1D_Scan_GetTimeout(), 3000u);
  EXPECT_EQ(TimeOf([] { EXPECT_EQ(OV410_1D_Scan_Open(), 1); }), 220u + 3001u);
  EXPECT_EQ(OV410_1D_Scan_GetTimeout(), 2000u);
  EXPECT_EQ(TimeOf(ScanAndWait), 3001u);

  EXPECT_NE(OV410_1D_Scan_SetTimeout(100), 0);
  EXPECT_EQ(OV410_1D_Scan_GetTimeout(), 500u);
  EXPECT_EQ(TimeOf(ScanAndWait), 501u);
}

TEST_F(SerialEngineTest, AWaitingCallerGetsNoBrokenLineAndIsNotHeldByBabble) {
  OpenForWaiting();
  engine_->SendAfter(10, Bytes(600, 'M') + Ascii("\r"));
  EXPECT_EQ(ScanAndWait(), "0|old|old|?");

  engine_->SendAfter(10, Ascii("M123456\r"));
  MakeFail("ReadFile", 1, 3);
  EXPECT_EQ(ScanAndWait(), "0|old|old|?");

  for (DWORD delay = 100; delay < 10'000; delay += 100) engine_->SendAfter(delay, Bytes(96, 'M'));
  EXPECT_EQ(TimeOf([] { EXPECT_EQ(ScanAndWait(), "0|old|old|?"); }), 2100u);
}

}  // namespace
}  // namespace ov410::test
