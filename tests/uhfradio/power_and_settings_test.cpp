#include "tests/uhfradio/radio_test.h"
#include "wince/control/cursor.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using RadioSettingsTest = OpenRadioTest;
using wince::control::Cursor;

std::string Setting(int letter) {
  return TextFrom([&](WCHAR* text) { OVKSUHF_GET_ControlValue(letter, text); });
}

TEST_F(RadioTest, PowerOnTriesTwiceAndOpenSaysWhatIsMissing) {
  EXPECT_EQ(OVKSUHF_Open(), 0);
  EXPECT_EQ(LastResult(), "Power Off");

  MakeFail("RFID_Startup", 3);
  const Stopwatch stopwatch;
  EXPECT_EQ(OVKSUHF_PowerON(), 0);
  EXPECT_EQ(stopwatch.Elapsed(), 1600u);
  EXPECT_THAT(TakeHostCalls(),
              ElementsAre("RFID_Startup", "RFID_Shutdown", "RFID_Startup", "RFID_Shutdown"));
  EXPECT_THAT(wince::control::TakeCursors(), ElementsAre(Cursor::kWait, Cursor::kNone));
  EXPECT_EQ(OVKSUHF_Open(), 0);
  EXPECT_EQ(LastResult(), "Command Error");

  EXPECT_EQ(OVKSUHF_PowerON(), 1);
  EXPECT_EQ(OVKSUHF_Open(), 1);
  EXPECT_EQ(TextFrom(OVKSUHF_GetFirmwareVersion), "mac1.3.21");
  EXPECT_EQ(OVKSUHF_PowerOFF(), 1);
  EXPECT_EQ(OVKSUHF_PowerOFF(), 0);
  EXPECT_EQ(OVKSUHF_SET_QValue(1), 0);
  EXPECT_THAT(TakeResults(), ElementsAre("Not Opened"));
}

TEST_F(RadioTest, AnOperationThatWaitsForAFetchIsEndedAndJoined) {
  const struct {
    int (*call)();
    int result;
    Texts left;
  } cases[] = {{OVKSUHF_Close, 0, {"0800AAAA", "0800BBBB", "Multi Read Stop"}},
               {OVKSUHF_PowerOnInit, 1, {"0800AAAA"}},
               {OVKSUHF_PowerON, 1, {"0800AAAA"}},
               {OVKSUHF_PowerOFF, 1, {"0800AAAA"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    OpenRadio();
    OVKSUHF_ReadEPC_Continuous();
    Sleep(100);
    EXPECT_EQ(c.call(), c.result);
    EXPECT_EQ(wince::control::RunningThreadCount(), 0u);
    EXPECT_EQ(TakeResults(), c.left);
  }
}

TEST_F(RadioTest, TheDefaultBandIsTheFirstThatTheRadioHas) {
  UhfrfidRadio().Change([](RadioState& state) {
    state.band_bits = 0x06;
    state.enabled_port = 2;
  });
  OpenRadio();
  EXPECT_EQ(Setting('a'), "v268p0q5t0c0f3b0s0r511g4000o0n1");
}

TEST_F(RadioSettingsTest, SettingsReachTheRadioAndSurviveAReinitialisation) {
  OVKSUHF_SET_Hopping('2');
  OVKSUHF_SET_LBT_CHState(5);
  OVKSUHF_SET_PowerControl(30);
  OVKSUHF_SET_Session('2');
  OVKSUHF_SET_CHNumber(3);
  OVKSUHF_SET_HoppingONOFF(1);
  EXPECT_THAT(TakeHostCalls("Frequencies"), ElementsAre("profileSelectBandFrequencies 103 3",
                                                        "profileSelectBandFrequencies 103 0"));
  OVKSUHF_SET_LBT_Time(10);
  OVKSUHF_SetAirDura(80, 20);
  OVKSUHF_SetAirDuty(50);
  EXPECT_THAT(TakeHostCalls(),
              ElementsAre("profileSetTxCycle 103 70 0", "profileSetTxCycle 103 80 20",
                          "profileSetAirSpeed 103 50"));
  EXPECT_EQ(TakeResults(), Texts(9, "OK"));

  EXPECT_EQ(OVKSUHF_PowerOnInit(), 1);
  EXPECT_EQ(TakeHostCalls().back(), "profileSetAirSpeed 103 50");
  EXPECT_EQ(UhfrfidRadio().State().disabled_channels, 0b1010u);
  EXPECT_EQ(UhfrfidRadio().State().port.power, 1u);
  EXPECT_EQ(Setting('a'), "v268p30q5t0c0f2b0s2r5g70o1n3");
  EXPECT_EQ(Setting('s') + Setting('f') + Setting('x'), "s50f50untouched");

  EXPECT_EQ(OVKSUHF_SET_Default(), 1);
  EXPECT_EQ(Setting('a'), "v268p0q5t0c0f0b0s0r15g4000o1n1");
}

TEST_F(RadioSettingsTest, ARefusalIsReportedAndRefusedDefaultsCloseTheLibrary) {
  EXPECT_EQ(OVKSUHF_SET_Hopping('5'), 0);
  EXPECT_EQ(OVKSUHF_SetBand(9), 0);
  EXPECT_EQ(OVKSUHF_SetBand(1), 1);
  MakeFail("profileSetRegion");
  EXPECT_EQ(OVKSUHF_SET_Default(), 0);
  EXPECT_EQ(OVKSUHF_IsOpen(), 0);
  EXPECT_THAT(TakeResults(), ElementsAre("Not Connected", "Not Connected", "Command Error"));
}

}  // namespace
}  // namespace ov410::test
