#include "simulator/imager.h"

#include "tests/platform/barcode_fixture.h"
#include "wince/control/board.h"
#include "wince/control/clock.h"

namespace ov410::test {
namespace {

using simulator::TheImager;

constexpr DWORD kGpio = 0x01012030;
constexpr BYTE kReadSupply = 4;
constexpr BYTE kReadPowerDown = 14;
constexpr const char* kPowerUp = "0 5 11 15 2 7 17 4 14";

class ImagerTest : public TerminalTest {
 protected:
  void Open() {
    OV410_2D_HWND(window_.handle());
    ASSERT_EQ(OV410_2D_Open(), 1);
    TakeBoardTrace();
  }

  // The messages so far, such as "Scan Stop 0;".
  std::string TakeOutcomes() {
    std::string outcomes;
    for (const Message& message : window_.TakeMessages()) {
      EXPECT_EQ(message.id, 5921u);
      outcomes += ToMultiByte(reinterpret_cast<const WCHAR*>(message.wparam)) + ' ' +
                  std::to_string(message.lparam) + ';';
    }
    return outcomes;
  }

  static bool NoticeIsShown() { return FindWindowW(u"static", u"Wait for Scanner initial"); }
  static std::string Collect() { return Fetch(OV410_2D_Result, 4097, 44); }
  static std::string ScanAndWait() { return Fetch(OV410_2D_Scan_Result, 4097, 44); }

  TestWindow window_;
};

TEST_F(ImagerTest, TheLineExportsReachTheirLines) {
  EXPECT_EQ(OV410_FFVcc(2), 11);
  EXPECT_EQ(OV410_2DVcc(4), 1);
  EXPECT_EQ(OV410_2DVcc(1), 1);
  EXPECT_EQ(OV410_FFTrigger(8), 12);
  EXPECT_EQ(OV410_2DTrigger(7), 11);
  EXPECT_EQ(OV410_FFPowerDown(11), 20);
  EXPECT_EQ(OV410_2DPowerDown(14), 0);
  EXPECT_EQ(OV410_FFWakeUp(15), 10);
  EXPECT_EQ(OV410_2DWakeUp(18), 12);
  EXPECT_EQ(OV410_2D_WakeUpCTL(), 1);
  EXPECT_EQ(OV410_2D_StatusCheck(), 0);
  EXPECT_EQ(TakeBoardTrace(), "2 4 8 7 11 14 15 18 18 17 14");
  EXPECT_EQ(OV410_2D_Init(), 0);
  EXPECT_EQ(TakeBoardTrace(), kPowerUp);
  EXPECT_EQ(TimeOf(OV410_2D_Delay), 900u);
}

TEST_F(ImagerTest, GoesFromOpenThroughABarcodeToClose) {
  OV410_SetEmulKey(window_.handle(), 1);
  OV410_SetEmulKey(TestWindow().handle(), 9);
  OV410_2D_HWND(window_.handle());
  EXPECT_EQ(OV410_2D_Open(), 1);
  EXPECT_EQ(TakeBoardTrace(), kPowerUp);
  EXPECT_EQ(OsKeyValue(u"Emul9"), 0u);

  EXPECT_EQ(OV410_2D_ScanStart(), 1);
  EXPECT_EQ(OV410_2D_ScanStart(), 0);
  EXPECT_EQ(TakeOutcomes(), "");
  TheImager().Present(u"한글 42", u's');
  EXPECT_EQ(TakeOutcomes(), "Scan Success 1;");
  EXPECT_EQ(OV410_2D_Result(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(Collect(), "1|한글 42|QR Code|s");
  EXPECT_EQ(Collect(), "0|||?");

  EXPECT_EQ(OV410_2D_ScanStart(), 1);
  EXPECT_EQ(TimeOf([] { EXPECT_NE(OV410_2D_Close(), 0); }), 250u);
  EXPECT_EQ(TakeBoardTrace(), "14 4 14 4 3 809:0");
  EXPECT_EQ(OsKeyValue(u"Emul1"), 0u);
  EXPECT_EQ(RunningThreadCount(), 0u);
  EXPECT_EQ(OV410_2D_ScanStart(), 0) << "Nothing is connected.";
  Open();
  EXPECT_EQ(OV410_2D_ScanStart(), 1);
}

TEST_F(ImagerTest, TriesElevenTimesToConnect) {
  TheImager().connections_to_refuse = 10;
  EXPECT_EQ(TimeOf([] { EXPECT_EQ(OV410_2D_Scan_Open(), 1); }), 9000u);
  EXPECT_EQ(hhp_close(), 0);
  EXPECT_NE(hhp_close(), 0);

  TakeBoardCalls();
  TheImager().connections_to_refuse = 11;
  EXPECT_EQ(TimeOf([] { EXPECT_EQ(OV410_2D_Open(), 0); }), 9900u);
  EXPECT_EQ(TakeBoardCalls().size(), 12 * 9u);
  EXPECT_EQ(hhp_open(), 1);
}

TEST_F(ImagerTest, ACaptureWithoutABarcodeFreesTheImager) {
  Open();
  const std::pair<DWORD, const char*> cases[] = {{0, "Scan Stop 0;"}, {2, ""}, {7, "Scan Stop 0;"}};
  for (const auto& [event, outcomes] : cases) {
    EXPECT_EQ(OV410_2D_ScanStart(), 1);
    TheImager().EndWithoutBarcode(event);
    EXPECT_EQ(TakeOutcomes(), outcomes) << event;
  }
  EXPECT_EQ(OV410_2D_ScanStart(), 1);
  EXPECT_EQ(OV410_2D_ScanStop(), 0);
  EXPECT_EQ(TakeOutcomes(), "Scan Stop 0;");
  EXPECT_EQ(OV410_2D_ScanStart(), 1);
  EXPECT_EQ(Collect(), "0|||?");
}

TEST_F(ImagerTest, KeyEmulationTypesAndSignalsInPlaceOfAMessage) {
  Open();
  for (const WCHAR* name : {u"ResultType", u"PlaySound", u"Vibrator"}) {
    OV410_SetDWORDRegistry(name, 1);
  }
  EXPECT_EQ(OV410_2D_EmlStart(), 0);
  TheImager().Present(u"42", u'w');
  Sleep(0);
  EXPECT_EQ(TakePressedKeys(), "34 32");
  EXPECT_EQ(TakeSoundPaths(), u"\\Windows\\Success.wav");
  PumpFor(300);
  EXPECT_EQ(TakeBoardTrace(), "14 4 809:1 809:0");

  EXPECT_EQ(OV410_2D_EmlStart(), 0);
  TheImager().EndWithoutBarcode(7);
  EXPECT_EQ(TakeOutcomes(), "");
  EXPECT_EQ(TakeSoundPaths(), u"\\Windows\\Fail.wav");
}

TEST_F(ImagerTest, ScansWhileTheCallerWaitsAndNeverReusesAName) {
  Open();
  TheImager().Present(std::u16string(4096, u'7'), u'y');
  TheImager().Present(u"2", u'Q');
  EXPECT_EQ(ScanAndWait(),
            "1|" + std::string(4096, '7') + "|EAN.UCC Composite / Reduced Space Symbology|y");
  EXPECT_EQ(ScanAndWait(), "1|2||Q");
  EXPECT_EQ(Collect(), "1|2||Q");

  EXPECT_EQ(TimeOf([] { EXPECT_EQ(ScanAndWait(), "0|old|old|?"); }), 2000u);
  OV410_2D_Scan_SetTimeout(100);
  EXPECT_EQ(OV410_2D_Scan_GetTimeout(), 100u);
  EXPECT_EQ(TimeOf(ScanAndWait), 100u);
  EXPECT_EQ(TakeOutcomes(), "");

  OV410_SetEmulKey(window_.handle(), 1);
  TakeBoardTrace();
  OV410_1D_Scan_LedDisplay();
  OV410_2D_Scan_LedDisplay();
  EXPECT_NE(OV410_2D_Scan_Close(), 0);
  EXPECT_EQ(TakeBoardTrace(), "3 809:0");
  EXPECT_NE(OsKeyValue(u"Emul1"), 0u) << "Only OV410_2D_Close frees the scan key.";

  WCHAR name[44] = {};
  OV410_2DGetSymbology(u'A', name);
  OV410_2DGetSymbology(u'Q', name);
  EXPECT_EQ(TextAt(name), u"Australian Post");
}

TEST_F(ImagerTest, AResultIsNeverPartOfTwoBarcodes) {
  Open();
  constexpr int kScans = 50;
  InBackground scanning([] {
    for (int i = 0; i < kScans; ++i) {
      TheImager().Present(std::u16string(4000, i % 2 ? u'w' : u'x'), i % 2 ? u'w' : u'x');
      ScanAndWait();
    }
  });
  while (!scanning.IsDone()) {
    ASSERT_THAT(Collect(), testing::AnyOf("0|||?", "1|" + std::string(4000, 'w') + "|Data Matrix|w",
                                          "1|" + std::string(4000, 'x') + "|MaxiCode|x"));
  }
}

TEST_F(ImagerTest, WakesOrPowersTheEngineBehindANotice) {
  Open();
  TheImager().Present(u"1", u's');
  const std::size_t handles = OpenHandleCount();
  SetBoardAnswer(kGpio, kReadPowerDown, 1);
  After(700, [] {
    EXPECT_TRUE(NoticeIsShown());
    SetBoardAnswer(kGpio, kReadPowerDown, 0);
  });
  EXPECT_EQ(TimeOf([] { EXPECT_EQ(ScanAndWait(), "1|1|QR Code|s"); }), 1400u);
  EXPECT_EQ(TakeBoardTrace(), "14 14 18 17 14 18 17 14");
  EXPECT_EQ(TakeSoundPaths(), u"\\Windows\\infbeg.wav");
  EXPECT_FALSE(NoticeIsShown());
  EXPECT_EQ(OpenHandleCount(), handles);

  OV410_2DVcc(3);
  EXPECT_EQ(TimeOf([] { EXPECT_EQ(OV410_2D_ScanStart(), 1); }), 400u);
  EXPECT_EQ(TakeBoardTrace(), "3 14 4 2 14");
}

TEST_F(ImagerTest, GivesUpOnAnEngineThatStaysAsleepOrUnpowered) {
  Open();
  TheImager().Present(u"1", u's');
  SetBoardAnswer(kGpio, kReadPowerDown, 1);
  const std::pair<int (*)(), int> cases[] = {{OV410_2D_StatusCheck, -1}, {OV410_2D_Init, -1},
                                             {OV410_2D_Open, 0},         {OV410_2D_ScanStart, 0},
                                             {OV410_2D_ScanStart, 0},    {OV410_2D_EmlStart, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(TimeOf([&] { EXPECT_EQ(c.first(), c.second); }), 3000u) << &c - cases;
  }
  EXPECT_EQ(ScanAndWait(), "0|old|old|?");
  EXPECT_FALSE(NoticeIsShown());

  SetBoardAnswer(kGpio, kReadPowerDown, 0);
  SetBoardAnswer(kGpio, kReadSupply, 0);
  EXPECT_EQ(TimeOf([] { EXPECT_EQ(OV410_2D_Scan_Open(), 0); }), 3000u);
}

TEST_F(ImagerTest, WritesThePowerModeOnlyWhenItDiffers) {
  EXPECT_EQ(OV410_2D_PowerSaveMode(), 0);
  Open();
  EXPECT_EQ(OV410_2D_PowerSaveMode(), 1);
  EXPECT_EQ(OV410_2D_PowerSaveMode(), 1);
  EXPECT_EQ(TheImager().power_mode, 2u);
  EXPECT_EQ(TheImager().configuration_writes, 1);
  EXPECT_EQ(OV410_2D_Default(), 0);
  EXPECT_EQ(TheImager().power_mode, 0u);
}

}  // namespace
}  // namespace ov410::test
