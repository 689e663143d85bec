/*
 * Takes the radio library through power-on, opening, reinitialisation, settings and power-off, and
 * checks what each step costs, reports and leaves behind. The tests on RadioTest start without
 * power and call OVKSUHF_PowerON before OVKSUHF_Open, while those on RadioSettingsTest start open.
 * MakeFail makes a named call fail, a Stopwatch tells retries and waits apart, and the host calls
 * show what reached the radio. Setting reads the stored values back, which can differ from what
 * the radio accepted.
 */
#include <functional>

#include "tests/uhfradio/radio_test.h"
#include "wince/control/cursor.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using RadioSettingsTest = OpenRadioTest;
using wince::control::Cursor;

// The letter picks one value, and 'a' gives them together, each behind its own letter, as "p7" for
// a power of 7. A refused letter leaves "untouched".
std::string Setting(int letter) {
  return TextFrom([&](WCHAR* text) { OVKSUHF_GET_ControlValue(letter, text); });
}

TEST_F(RadioTest, PowerOnTriesTwiceAndOpenSaysWhatIsMissing) {
  EXPECT_EQ(OVKSUHF_Open(), 0);
  EXPECT_EQ(LastResult(), "Power Off");

  // Two of the three failures are used up by the two tries of OVKSUHF_PowerON, and the third meets
  // OVKSUHF_Open.
  MakeFail("RFID_Startup", 3);
  const Stopwatch stopwatch;
  EXPECT_EQ(OVKSUHF_PowerON(), 0);
  // The first try takes 600 ms, as the next test measures, and the second adds 1000.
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

TEST_F(RadioTest, PowerOnProbesTheRadioAndOpenConfiguresItWithoutWaiting) {
  // Port 1 must then appear in the antenna settings below, in place of port 0.
  UhfrfidRadio().Change([](RadioState& state) { state.enabled_port = 1; });
  const Stopwatch stopwatch;
  EXPECT_EQ(OVKSUHF_PowerON(), 1);
  EXPECT_EQ(stopwatch.Elapsed(), 600u);
  EXPECT_EQ(TakeBoardTrace(), "804:2");
  // The probe shuts the host library down again; OVKSUHF_Open starts it anew.
  EXPECT_EQ(TakeHostCalls().back(), "RFID_Shutdown");

  EXPECT_EQ(OVKSUHF_Open(), 1);
  // Opening twice succeeds but does nothing more: the board trace and the settings below appear
  // for one opening.
  EXPECT_EQ(OVKSUHF_Open(), 1);
  EXPECT_EQ(stopwatch.Elapsed(), 600u);
  EXPECT_EQ(TakeBoardTrace(), "804:2");
  EXPECT_THAT(
      TakeHostCalls("Set"),
      ElementsAre("RFID_RadioSetResponseDataMode 0xFFFFFFFF 3", "profileSetRegion 102",
                  "RFID_AntennaPortSetConfiguration 1 300 2000 8192",
                  "profileSetTxCycle 102 70 100", "RFID_18K6CSetCurrentSingulationAlgorithm 3",
                  "RFID_18K6CSetSingulationAlgorithmParameters 3 5 2 8",
                  "RFID_AntennaPortSetConfiguration 1 300 2000 8192",
                  "profileSetTxCycle 102 70 100"));
  EXPECT_EQ(UhfrfidRadio().State().power_state, 1u);
  EXPECT_THAT(TakeResults(), IsEmpty());
}

TEST_F(RadioTest, AnyFailingStepOfTheStartUpCostsOneProbeAndLeavesTheHostLibraryShutDown) {
  for (const char* call :
       {"RFID_RetrieveAttachedRadiosList", "RFID_RadioOpen", "RFID_AntennaPortGetStatus",
        "RFID_MacGetVersion", "profileInitProfile", "profileGetTxLimitLevel",
        "profileGetRssiReference", "profileGetRegionCapability"}) {
    SCOPED_TRACE(call);
    MakeFail(call);
    const Stopwatch stopwatch;
    // The failure spoils the first probe and the second succeeds, hence 1 after 1600 ms.
    EXPECT_EQ(OVKSUHF_PowerON(), 1);
    EXPECT_EQ(stopwatch.Elapsed(), 1600u);

    // OVKSUHF_Open has no second try, so the same single failure is final there.
    MakeFail(call);
    EXPECT_EQ(OVKSUHF_Open(), 0);
    EXPECT_EQ(LastResult(), "Command Error");
    EXPECT_FALSE(UhfrfidRadio().State().started);
  }
}

TEST_F(RadioTest, AFailedReinitialisationClosesTheLibrary) {
  // With the library closed there is nothing to reinitialise: it succeeds without a host call.
  EXPECT_EQ(OVKSUHF_PowerOnInit(), 1);
  EXPECT_THAT(TakeHostCalls(), IsEmpty());

  OpenRadio();
  MakeFail("RFID_Startup", 2);
  const Stopwatch stopwatch;
  EXPECT_EQ(OVKSUHF_PowerOnInit(), 0);
  EXPECT_EQ(stopwatch.Elapsed(), 1600u);
  EXPECT_EQ(LastResult(), "Command Error");
  EXPECT_EQ(OVKSUHF_IsOpen(), 0);
  // Opening works without another OVKSUHF_PowerON, so the module was left switched on, unlike
  // after the refusal below.
  EXPECT_EQ(OVKSUHF_Open(), 1);

  // Refused settings also switch the module off.
  MakeFail("profileSetRegion");
  EXPECT_EQ(OVKSUHF_PowerOnInit(), 0);
  EXPECT_EQ(OVKSUHF_Open(), 0);
}

TEST_F(RadioTest, UnfetchedResultsLastUntilThePowerOnAfterAPowerOff) {
  OpenRadio();
  OVKSUHF_SET_PowerControl(31);
  OVKSUHF_SET_PowerControl(31);
  // Powering on a module that is already on keeps both refusals. One is fetched, and the other is
  // gone after the power-off and the next power-on.
  OpenRadio();
  EXPECT_EQ(TextFrom(OVKSUHF_GET_RESULT), "Invalid Parameter");
  OVKSUHF_PowerOFF();
  OpenRadio();
  EXPECT_EQ(OVKSUHF_GET_RESULT(nullptr), 0);
}

TEST_F(RadioTest, SomeExportsNeedNoRadio) {
  for (const auto stub : {OVKSUHF_TEST, OVKSUHF_ReadEPC, OVKSUHF_LockBit, OVKSUHF_GetLockBit,
                          OVKSUHF_LOCK_USER_MEMORY}) {
    // These exports hand their argument back.
    EXPECT_EQ(stub(-77), -77);
  }
  SetBatteryPercent(42);
  EXPECT_EQ(OVKSUHF_CheckBattery(), 42);
  EXPECT_EQ(TextFrom(OVKSUHF_GetLibVersion), "268");
  EXPECT_EQ(TextFrom([](WCHAR* text) { EXPECT_EQ(OVKSUHF_GetFirmwareVersion(text), 0); }), "");

  // While closed, these two leave their refusal to OVKSUHF_GET_LAST_ERROR and queue nothing.
  EXPECT_EQ(OVKSUHF_SetBand(1), 0);
  EXPECT_EQ(LastResult(), "Not Opened");
  EXPECT_EQ(Setting('v'), "untouched");
  EXPECT_EQ(LastResult(), "Not Opened");
  EXPECT_THAT(TakeResults(), IsEmpty());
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
  // By now 0800AAAA is queued and 0800BBBB waits behind it. OVKSUHF_Close lets the held tag and
  // the closing text into the queue; the three power calls drop them.
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    OpenRadio();
    OVKSUHF_ReadEPC_Continuous();
    Sleep(100);
    EXPECT_EQ(c.call(), c.result);
    // No thread may be left at the moment the call returns, so the call itself has to wait for the
    // worker.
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
  // The band is f3 here, where the defaults of the unchanged radio give f0.
  EXPECT_EQ(Setting('a'), "v268p0q5t0c0f3b0s0r511g4000o0n1");
}

TEST_F(RadioSettingsTest, SettingsReachTheRadioAndSurviveAReinitialisation) {
  OVKSUHF_SET_Hopping('2');
  OVKSUHF_SET_LBT_CHState(5);
  OVKSUHF_SET_PowerControl(30);
  OVKSUHF_SET_Session('2');
  OVKSUHF_SET_CHNumber(3);
  OVKSUHF_SET_HoppingONOFF(1);
  // Choosing channel 3 selects it, and turning hopping on replaces it by 0. The stored n3 survives
  // this, as seen below.
  EXPECT_THAT(TakeHostCalls("Frequencies"), ElementsAre("profileSelectBandFrequencies 103 3",
                                                        "profileSelectBandFrequencies 103 0"));
  OVKSUHF_SET_LBT_Time(10);
  OVKSUHF_SetAirDura(80, 20);
  OVKSUHF_SetAirDuty(50);
  // The time of 10 is raised to 70, both in the radio call and in the stored g70.
  EXPECT_THAT(TakeHostCalls(),
              ElementsAre("profileSetTxCycle 103 70 0", "profileSetTxCycle 103 80 20",
                          "profileSetAirSpeed 103 50"));
  EXPECT_EQ(TakeResults(), Texts(9, "OK"));

  EXPECT_EQ(OVKSUHF_PowerOnInit(), 1);
  EXPECT_EQ(TakeHostCalls().back(), "profileSetAirSpeed 103 50");
  // The mask 5 is 0101 and names the channels in use, so the other two of the four, 1010, are
  // disabled.
  EXPECT_EQ(UhfrfidRadio().State().disabled_channels, 0b1010u);
  // A higher setting means less power: p0 puts 300 on the port and p30 puts 1.
  EXPECT_EQ(UhfrfidRadio().State().port.power, 1u);
  EXPECT_EQ(Setting('a'), "v268p30q5t0c0f2b0s2r5g70o1n3");
  // Asked for alone, s and f give the character code of their letter, and '2' is 50. No value
  // belongs to 'x'.
  EXPECT_EQ(Setting('s') + Setting('f') + Setting('x'), "s50f50untouched");

  EXPECT_EQ(OVKSUHF_SET_Default(), 1);
  EXPECT_EQ(Setting('a'), "v268p0q5t0c0f0b0s0r15g4000o1n1");
}

TEST_F(RadioSettingsTest, ASettingThatTheRadioRefusesIsStillStored) {
  const struct {
    const char* refused;
    std::function<int()> set;
    const char* result;
    std::string stored;
  } cases[] = {
      {"RFID_AntennaPortSetConfiguration", [] { return OVKSUHF_SET_PowerControl(7); },
       "Not Connected", "p7"},
      {"profileSelectBandFrequencies", [] { return OVKSUHF_SET_CHNumber(4); }, "Not Connected",
       "n4"},
      {"profileSelectBandFrequencies", [] { return OVKSUHF_SET_HoppingONOFF(1); }, "Not Connected",
       "o1"},
      {"profileChangeBandChannelState", [] { return OVKSUHF_SET_LBT_CHState(-1); }, "Command Error",
       "r4294967295"},
      {"profileSetTxCycle", [] { return OVKSUHF_SET_LBT_Time(90); }, "Command Error", "g90"}};
  // The channel mask reaches the radio in some bands only; in another band the failure set for it
  // would not be met.
  ASSERT_EQ(OVKSUHF_SetBand(3), 1);
  for (const auto& c : cases) {
    MakeFail(c.refused);
    EXPECT_EQ(c.set(), 0) << c.stored;
    EXPECT_THAT(TakeResults(), ElementsAre(c.result)) << c.stored;
    // The first character of the expected text is also the letter to ask for. The -1 comes back as
    // 4294967295 because it is stored as 32 unsigned bits.
    EXPECT_EQ(Setting(c.stored[0]), c.stored);
  }
}

TEST_F(RadioSettingsTest, EachBandLetterChoosesItsRegionAndOnlySomeTakeAChannelMask) {
  const struct {
    char letter;
    int region;
    bool takes_mask;
  } bands[] = {{'4', 101, false}, {'0', 102, false}, {'2', 103, true},
               {'3', 104, true},  {'6', 107, false}, {'7', 108, true}};
  for (const auto& band : bands) {
    SCOPED_TRACE(band.letter);
    EXPECT_EQ(OVKSUHF_SET_Hopping(band.letter), 1);
    EXPECT_THAT(TakeHostCalls("Region"), ElementsAre(Format("profileSetRegion %i", band.region)));
    EXPECT_EQ(OVKSUHF_SET_LBT_CHState(1), 1);
    // The setter gives 1 in every band of the table, so only the radio's state tells whether the
    // mask was used.
    EXPECT_EQ(UhfrfidRadio().State().disabled_channels != 0, band.takes_mask);
  }
  EXPECT_EQ(OVKSUHF_SetBand(5), 1);  // It has no letter of its own.
  // 55 is the code of '7', the letter that the loop chose last: the band changed and the letter
  // did not.
  EXPECT_EQ(Setting('f'), "f55");
}

// Only where a setter reaches a radio call that needs the radio idle does it give an operation that
// is about to end its moment: the radio takes a little while to end one that has been stopped.
TEST_F(RadioSettingsTest, OnlyASetterThatNeedsTheRadioIdleWaitsForAStoppedOperation) {
  const struct {
    const char* what;
    int (*set)();
    bool waits;
  } cases[] = {
      {"a bad argument", [] { return OVKSUHF_SET_PowerControl(99); }, false},
      {"a value that is only stored", [] { return OVKSUHF_SET_QValue(3); }, false},
      {"a value taken at any time", [] { return OVKSUHF_SetAirDura(100, 100); }, false},
      {"a channel", [] { return OVKSUHF_SET_CHNumber(2); }, true},
      {"a power", [] { return OVKSUHF_SET_PowerControl(1); }, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OVKSUHF_ReadUID_TagSelect('y', nullptr), 1);
    // Lets the operation begin, so that the stop meets one that is under way.
    Sleep(0);
    OVKSUHF_Stop();
    const Stopwatch stopwatch;
    c.set();
    EXPECT_EQ(stopwatch.Elapsed() > 0, c.waits) << c.what;
    // Gives the stopped operation time to end and empties the queue for the next case.
    TakeResults();
  }
  OVKSUHF_Close();
  const Stopwatch stopwatch;
  EXPECT_EQ(OVKSUHF_SET_PowerControl(1), 0);
  EXPECT_EQ(stopwatch.Elapsed(), 0u) << "closed";
}

TEST_F(RadioSettingsTest, ARefusalIsReportedAndRefusedDefaultsCloseTheLibrary) {
  EXPECT_EQ(OVKSUHF_SET_Hopping('5'), 0);
  EXPECT_EQ(OVKSUHF_SetBand(9), 0);
  // A band that is accepted posts nothing, so the list below holds the two refusals and the failed
  // defaults.
  EXPECT_EQ(OVKSUHF_SetBand(1), 1);
  MakeFail("profileSetRegion");
  EXPECT_EQ(OVKSUHF_SET_Default(), 0);
  EXPECT_EQ(OVKSUHF_IsOpen(), 0);
  EXPECT_THAT(TakeResults(), ElementsAre("Not Connected", "Not Connected", "Command Error"));
}

}  // namespace
}  // namespace ov410::test
