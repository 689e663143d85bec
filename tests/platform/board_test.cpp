/*
 * Checks the board calls of the platform library by what they return and by what they send to the
 * board. Tables of cases run through Check, which first puts the last line result at a known value
 * and empties the trace, so that a case shows just its own effect. Line levels and module values
 * carry over from one case to the next, so the order of the cases matters. On redirected boards
 * the board version and four module values together decide where a power call goes. Separate tests
 * cover failure, threads, timing and the lookup of values.
 */
#include "wince/control/board.h"

#include <ov410/ov410lib.h>

#include "tests/support/terminal_test.h"
#include "wince/control/faults.h"

namespace ov410::test {
namespace {

using BoardTest = TerminalTest;

// What the tests leave as the last line result, to see which calls give it back.
constexpr int kPrevious = 20;

// The trace holds what was sent, in order and parted by spaces: "25 27" is two line sub-codes, and
// "802:3" is a code with its argument. An empty trace means that nothing was sent.
struct Case {
  int (*call)(int);
  int argument;
  const char* trace;
  int result;
};

// Runs the cases in order on the same board, without resetting it between them, so a case may read
// a level that an earlier one set.
void Check(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases.begin() << ": " << c.argument);
    // Leaves kPrevious as the last line result. A case that then returns kPrevious did not set a
    // line result of its own.
    OV410_FFGP8_Ctl(11);
    // Drops the 11 that was just sent, which would otherwise head the trace of the case.
    TakeBoardTrace();
    EXPECT_EQ(c.call(c.argument), c.result);
    EXPECT_EQ(TakeBoardTrace(), c.trace);
  }
}

// The arguments stand in the order of the value names 0, 11, 20 and 33, and the redirected tests
// below list their sets in that order.
void SetModuleValues(DWORD value_0, DWORD value_11, DWORD value_20, DWORD value_33) {
  SetModuleValue(u"0", value_0);
  SetModuleValue(u"11", value_11);
  SetModuleValue(u"20", value_20);
  SetModuleValue(u"33", value_33);
}

// Sub-code 4 reads a level back, so it gives 1 after 2 and 0 after 3. An argument is cut to its
// low byte: 0x105 sends 5. A sub-code that belongs to another line sends nothing and returns the
// last result.
TEST_F(BoardTest, LinesTakeOnlyTheirOwnSubCodes) {
  Check({{OV410_FFGP2_Ctl, 0, "0", 10},
         {OV410_FFGP2_Ctl, 1, "", kPrevious},
         {OV410_FFGP2_Ctl, 2, "2", 11},
         {OV410_FFGP2_Ctl, 4, "4", 1},
         {OV410_FFGP2_Ctl, 3, "3", 12},
         {OV410_FFGP2_Ctl, 4, "4", 0},
         {OV410_FFGP2_Ctl, 5, "", kPrevious},
         {OV410_FFGP12_Ctl, 0x105, "5", 10},
         {OV410_FFGP12_Ctl, 4, "", kPrevious},
         {OV410_FFGP8_Ctl, 13, "13", 12},
         {OV410_FFGP11_Ctl, 16, "16", 20},
         {OV410_FFGP11_Ctl, -1, "", kPrevious}});
}

// Arguments are not passed on alike: 0x103 goes out as 3, the keypad light turns 2 into 0, and
// OV410_CTL_01 sends 17 although it was given 5. The two LED calls return their argument without
// reaching the board.
TEST_F(BoardTest, SwitchesSendTheirCodes) {
  Check({{OV410_SetUseIRDA, 0x103, "802:3", 1},
         {OV410_SELExtUART, 1, "803:1", 1},
         {OV410_CDMA_GPRS_COM_USE, 2, "803:2", 1},
         {OV410_SELSTUART, 3, "804:3", 1},
         {OV410_LCDBrightCtl, 2, "805:2", 1},
         {OV410_KeyPadBackLightOnOff, 1, "806:1", 1},
         {OV410_KeyPadBackLightOnOff, 2, "806:0", 1},
         {OV410_CameraFlash, 1, "807:1", 1},
         {OV410_CameraFlash, 2, "", 0},
         {OV410_CTL_01, 5, "80D:17", 1},
         {OV410_CTL_02, 0, "80D:18", 1},
         {OV410_CTL_03, 0, "807:16", 1},
         {OV410_CTL_04, 1, "807:19", 1},
         {OV410_VibratorONOFF, 5, "809:0", 1},
         {OV410_AGP0OnOff, 1, "809:1", 1},
         {OV410_SetUseBTUARTVcc, 1, "80A:1", 1},
         {OV410_BTGPEnable, 1, "80E:1", 1},
         {[](int) { return OV410_ExtUARTReset(); }, 0, "808", 1},
         {[](int) { return OV410_Reboot(); }, 0, "F", 1},
         {OV410_LEDFirst, 7, "", 7},
         {OV410_LEDSecond, 8, "", 8},
         {OV410_PogoPin1_Ctl, 1, "", 0},
         {OV410_PogoPin2_Ctl, 1, "", 0}});

  // With the control call failing, the switch that returned 1 in the table must return 0.
  wince::control::MakeFail("KernelIoControl");
  EXPECT_EQ(OV410_SELSTUART(2), 0);
}

TEST_F(BoardTest, AnAnswerBecomesTheLastLineResult) {
  // These two calls set the state that the first two cases read back: a brightness of 3 and an
  // enabled line.
  OV410_LCDBrightCtl(3);
  OV410_BTGPEnable(1);
  wince::control::SetBoardAnswer(0x01012040, 0, 0xF7);
  Check({{[](int) { return OV410_LCDBrightLevel(); }, 0, "805:4", 3},
         {[](int) { return OV410_BTGPDetect(); }, 0, "80E:2", 1},
         {[](int) { return OV410_ChkGunDetect(); }, 0, "804:4", 0},
         {[](int) { return OV410_FN_FuncKey(); }, 0, "810:0", 0xF7}});
  // Sub-code 1 is not taken by this line, so the call returns the last line result, which the
  // final case of the table left at 0xF7.
  EXPECT_EQ(OV410_FFGP2_Ctl(1), 0xF7);
}

// The null entry comes first and sets no version, so the first round runs on a board that has
// none. The module values are the same throughout and must not change the traces.
// OV410_PogoPin3_Ctl sends 20 before it looks at its argument, so 2 still leaves "20" in the
// trace.
TEST_F(BoardTest, OrdinaryBoardsSwitchPowerOnStgp1WhateverIsFitted) {
  SetModuleValues(1, 1, 7, 1);
  for (const WCHAR* version : {static_cast<const WCHAR*>(nullptr), u"", u"O", u"OA1", u"OL"}) {
    if (version) SetBoardVersion(version);
    Check({{OV410_STGP1_Ctl, 20, "20", 10},
           {OV410_STGP1_Ctl, 21, "", kPrevious},
           {OV410_STGP1_Ctl, 22, "22", 11},
           {OV410_STGP1_Ctl, 24, "24", 1},
           {OV410_STGP1_Ctl, 23, "23", 12},
           {OV410_STGP0_Ctl, 25, "25", 10},
           {OV410_STGP0_Ctl, 26, "26", 20},
           {OV410_STGP0_Ctl, 27, "27", 11},
           {OV410_STGP0_Ctl, 30, "", kPrevious},
           {OV410_RF1356_Power, 5, "20 22", 1},
           {OV410_GPS_Power, 0, "20 23", 1},
           {OV410_UHP900_Power, 1, "20 22", 1},
           {OV820_GPS_HF_PWR, 1, "", 0},
           {OV410_PogoPin3_Ctl, 0x101, "20 22", 11},
           {OV410_PogoPin3_Ctl, 0, "20 23", 12},
           {OV410_PogoPin3_Ctl, 2, "20", kPrevious}});
  }
}

class RedirectedBoardTest : public TerminalTest,
                            public testing::WithParamInterface<const WCHAR*> {};

// The second letter runs from G to K. Either letter may be in lower case, and what follows the
// second letter does not matter.
INSTANTIATE_TEST_SUITE_P(Each, RedirectedBoardTest,
                         testing::Values(u"OG1.0", u"OH", u"OI", u"Oj", u"ok"));

// Each set of module values stays in force until the next. Where value 20 is 7, value 0 decides
// whether the sub-code itself is sent, and value 11 decides the end of the trace: 23 gives "25 28
// 80B:0" for values 0 and 0, but "25 28 23 25 28" for 1 and 1.
TEST_P(RedirectedBoardTest, PowerFollowsTheModuleValues) {
  SetBoardVersion(GetParam());

  // With value 0 at 0 the sub-code 20 never goes out, only 25 in its place, so the result stays
  // kPrevious.
  SetModuleValues(0, 1, 1, 0);
  Check({{OV410_STGP1_Ctl, 22, "25 27 25 27", 11},
         {OV410_STGP1_Ctl, 23, "25 28 25 28", 12},
         {OV410_STGP1_Ctl, 20, "25 25", kPrevious},
         {OV410_STGP0_Ctl, 25, "", kPrevious},
         {OV410_STGP0_Ctl, 27, "80B:1", kPrevious},
         {OV410_STGP0_Ctl, 28, "80B:0", kPrevious},
         {OV410_RF1356_Power, 1, "25 27", 1},
         {OV410_GPS_Power, 0, "25 28", 1},
         {OV820_GPS_HF_PWR, 1, "", 0},
         {OV410_PogoPin3_Ctl, 1, "", 0}});

  SetModuleValues(0, 0, 7, 1);
  Check({{OV410_STGP1_Ctl, 22, "25 27 80B:1", 11},
         {OV410_STGP1_Ctl, 23, "25 28 80B:0", 12},
         {OV410_STGP1_Ctl, 20, "25 80B:0", kPrevious},
         {OV410_RF1356_Power, 0, "80B:0", 1},
         {OV410_GPS_Power, 1, "80B:1", 1},
         {OV410_UHF900_Power, 1, "25 27", 1},
         {OV_UHF_Power, 0, "25 28", 1}});

  SetModuleValues(1, 1, 7, 0);
  Check({{OV410_STGP1_Ctl, 23, "25 28 23 25 28", 12},
         {OV410_STGP1_Ctl, 20, "25 20 25", 10},
         {OV410_GPS_Power, 1, "25 27", 1}});

  SetModuleValues(1, 0, 7, 2);
  Check({{OV410_STGP1_Ctl, 22, "25 27 22 80B:1", 11}, {OV410_STGP1_Ctl, 24, "25 24 80B:0", 1}});

  // From here on value 20 is 0 or 1 with value 0 at 1, and OV410_STGP1_Ctl returns 1 where the
  // earlier sets gave 11 or 12.
  SetModuleValues(1, 1, 0, 1);
  Check({{OV410_STGP1_Ctl, 22, "25 27 22", 1},
         {OV410_RF1356_Power, 1, "20 22 25 27", 1},
         {OV410_GPS_Power, 1, "80B:1", 1}});

  SetModuleValues(1, 0, 1, 1);
  Check({{OV410_STGP1_Ctl, 23, "25 28 23", 1},
         {OV410_RF1356_Power, 1, "80B:1", 1},
         {OV410_GPS_Power, 1, "20 22", 1}});

  SetModuleValues(1, 0, 0, 1);
  Check({{OV410_STGP1_Ctl, 22, "25 27 80B:1", 1}});

  SetModuleValues(1, 0, 0, 0);
  Check({{OV410_STGP1_Ctl, 22, "25 27 25 27", 1},
         {OV410_RF1356_Power, 0, "25 28", 1},
         {OV820_GPS_HF_PWR, 1, "20 22", 11},
         {OV820_GPS_HF_PWR, 0, "20 23", 12}});
}

// One thread expects 11 and the other 12 from the same function. A result kept in one place for
// both threads would sooner or later give a thread the other's number.
TEST_F(BoardTest, NoThreadGetsAnothersLineResult) {
  const auto repeat = [](int sub_code, int result) {
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(OV410_FFGP12_Ctl(sub_code), result);
  };
  const InBackground other([&] { repeat(7, 11); });
  repeat(8, 12);
}

TEST_F(BoardTest, AVibrationLastsAtMostTwoSeconds) {
  // The call returns when the vibration is over, so the time it takes is the time of the
  // vibration: 300 is kept, and 10,000 is cut to 2000.
  for (const auto& [asked, taken] : {std::pair(300u, 300u), {10'000u, 2000u}}) {
    const Stopwatch stopwatch;
    OV410_VibratorTime(asked);
    EXPECT_EQ(stopwatch.Elapsed(), taken);
    EXPECT_EQ(TakeBoardTrace(), "809:1 809:0");
  }
}

TEST_F(BoardTest, GivesItsVersionAndTheModuleValues) {
  // Just large enough for three characters and the terminator.
  WCHAR version[4];
  OV410_DLL_Version(version);
  EXPECT_EQ(std::u16string(version), u"2.1");
  OV410_DLL_Version(nullptr);

  // A value that has not been set, like a null name, reads as 0.
  EXPECT_EQ(OV410_GetSysModule(u"4"), 0u);
  SetModuleValue(u"4", 9);
  EXPECT_EQ(OV410_GetSysModule(u"4"), 9u);
  EXPECT_EQ(OV410_GetSysModule(nullptr), 0u);
}

}  // namespace
}  // namespace ov410::test
