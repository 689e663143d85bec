/*
 * Runs the shared device controls and checks what reaches the simulated board, as a trace of codes
 * that is emptied whenever it is taken. Some controls return the result of the last line switched
 * when they switch none themselves, so a result may depend on earlier calls, and the tests set up
 * that state first. The vibrator tests turn the board calls into a timeline, which shows when the
 * motor ran, across overlapping calls, several threads and failing system calls.
 */
#include <ov410/ov410lib.h>
#include <ov410/ovutil.h>

#include <list>

#include "common/text.h"
#include "tests/platform/stored_values.h"
#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"
#include "wince/control/board.h"
#include "wince/control/faults.h"
#include "wince/control/sound.h"

namespace ov410::test {
namespace {

using namespace wince::control;

using OvutilTest = TerminalTest;

TEST_F(OvutilTest, TheSharedControlsReachTheSameHardware) {
  for (const auto control : {OV_COM9_UHF_CRADLE, OV_GPS_Mode, OV_LCDBrightCtl,
                             OV_KeyPadBackLightOnOff, OV_CameraFlash, OV_Vibrator, OV_WLAN_OnOff}) {
    EXPECT_EQ(control(1), 1);
  }
  // Eight entries for seven calls: at least one control reaches the board twice.
  EXPECT_EQ(TakeBoardTrace(), "804:1 803:1 805:1 806:1 807:1 809:1 80F:1 807:2");
  for (const auto call : {OV_LCDBrightLevel, OV_FN_FuncKey, OV_ChkGunDetect, OV_WLAN_Level}) call();
  EXPECT_EQ(OV_Reboot(), 1);
  EXPECT_EQ(OV_PogoPin3_Ctl(1), 11);
  EXPECT_EQ(TakeBoardTrace(), "805:4 810:0 804:4 80F:2 F 20 22");

  WCHAR text[60];
  OV_DLL_Version(text);
  EXPECT_EQ(text, std::u16string(u"1.1"));
  EXPECT_EQ(OV_SerialNo_Read(text), 1);
  EXPECT_EQ(text, std::u16string(u"OV4100000001"));
  SetModuleValue(u"20", 7);
  EXPECT_EQ(OV_GetSysModule(u"20"), 7u);
  EXPECT_EQ(OV_Volume(1), 1);
  // Level 1 puts 0x2AAA, a sixth of 0xFFFF, into both halves of the volume.
  EXPECT_EQ(Volume(), 0x2AAA2AAAu);
}

TEST_F(OvutilTest, EachLibraryHasItsOwnLastLineResult) {
  EXPECT_EQ(OV410_FFGP8_Ctl(11), 20);
  // An argument of 2 switches nothing here, and the result is 0, not the 20 that the other library
  // has just left. In the same way the last call still gives 20 although 11 came in between.
  EXPECT_EQ(OV_PogoPin1_Ctl(2), 0);
  EXPECT_EQ(OV_PogoPin1_Ctl(1), 11);
  EXPECT_EQ(OV410_FFGP8_Ctl(0), 20);
}

TEST_F(OvutilTest, GpsAndThePogoPinsFollowTheirOwnRules) {
  constexpr int kPrevious = 77;
  const struct {
    const WCHAR* board;
    DWORD value_0, value_11, value_20, value_33;
    int (*call)(int);
    // The pogo pin 1 cases pass 0x100 and 0x101 to show that the low byte decides: they act as 0
    // and 1.
    int argument;
    // Empty where the call gives its result without touching the board.
    const char* trace;
    int result;
  } cases[] = {{u"OA", 0, 0, 0, 1, OV_GPS_Power, 5, "20 22", 1},
               {u"OG", 1, 0, 1, 1, OV_GPS_Power, 0, "20 23", 1},
               {u"OG", 1, 1, 7, 1, OV_GPS_Power, 1, "", 1},
               {u"OG", 0, 0, 1, 1, OV_GPS_Power, 1, "", 1},
               {u"OG", 0, 0, 1, 0, OV_GPS_Power, 1, "25 27", 1},
               {u"OA", 0, 0, 0, 0, OV_PogoPin1_Ctl, 0x100, "25 28", 12},
               {u"OG", 0, 0, 0, 0, OV_PogoPin1_Ctl, 0x101, "80B:1", kPrevious},
               {u"OG", 0, 0, 0, 0, OV_PogoPin1_Ctl, 2, "80B:0", kPrevious},
               {u"OA", 0, 0, 0, 0, OV_PogoPin2_Ctl, 1, "20 22", 11},
               {u"OG", 1, 1, 0, 0, OV_PogoPin2_Ctl, 0, "20 23", 12},
               {u"OG", 1, 0, 1, 0, OV_PogoPin2_Ctl, 2, "20", kPrevious},
               {u"OG", 1, 0, 7, 1, OV_PogoPin2_Ctl, 1, "25 27", 11},
               {u"OG", 0, 1, 1, 0, OV_PogoPin2_Ctl, 0, "25 28", 12}};
  OV_LCDBrightCtl(kPrevious);
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    SetBoardVersion(c.board);
    for (const auto& [name, value] : {std::pair(u"0", c.value_0), std::pair(u"11", c.value_11),
                                      std::pair(u"20", c.value_20), std::pair(u"33", c.value_33)}) {
      SetModuleValue(name, value);
    }
    // Reads back the brightness of 77 set above, which makes 77 the last result again. Otherwise a
    // case that switches no line, such as pin 2 with argument 2, would return what the case before
    // it left.
    OV_LCDBrightLevel();
    TakeBoardTrace();
    EXPECT_EQ(c.call(c.argument), c.result);
    EXPECT_EQ(TakeBoardTrace(), c.trace);
  }
}

TEST_F(OvutilTest, OnlyTheFirstFourOsKeysAreSwept) {
  const std::pair<LONG (*)(HWND), LONG (*)()> keys[] = {{OV_OSKey1_HWND, OV_OSKey1_HWND_Close},
                                                        {OV_OSKey2_HWND, OV_OSKey2_HWND_Close},
                                                        {OV_OSKey3_HWND, OV_OSKey3_HWND_Close},
                                                        {OV_OSKey4_HWND, OV_OSKey4_HWND_Close}};
  const TestWindow living;
  // The temporary window is gone at the end of this statement, so the handle is dead on purpose.
  const HWND destroyed = TestWindow().handle();
  // Both keys get the dead window, one inside the range that is swept and one just beyond it.
  for (const WCHAR* name : {u"Emul4", u"Emul5"}) {
    OV410_KeyValue_Modify(name, reinterpret_cast<UINT_PTR>(destroyed));
  }
  for (int os_key = 1; const auto& [assign, close] : keys) {
    EXPECT_EQ(assign(living.handle()), 0);
    EXPECT_EQ(WindowOfOsKey(os_key), living.handle());
    EXPECT_EQ(close(), 0);
    EXPECT_EQ(WindowOfOsKey(os_key++), nullptr);
    // Holds from the first round on: using key 1 is enough to clear the dead window from key 4.
    EXPECT_EQ(WindowOfOsKey(4), nullptr);
  }
  EXPECT_EQ(WindowOfOsKey(5), destroyed);
}

class VibratorTest : public TerminalTest {
 protected:
  // When the motor was switched, such as "on@0 off@300", once all has long been over.
  std::string Timeline() const {
    // Longer than any run asked for here, so a stop still to come is in the timeline and a motor
    // left on shows as a final "on".
    Sleep(60'000);
    std::string timeline;
    for (const BoardCall& call : TakeBoardCalls()) {
      EXPECT_EQ(call.code, 0x01012024u);
      timeline += Format(" %s@%u", call.sub_code == 1 ? "on" : "off", call.tick_count - start_);
    }
    return timeline.erase(0, 1);
  }

  const DWORD start_ = GetTickCount();
};

TEST_F(VibratorTest, TheLatestCallSaysWhenTheMotorStops) {
  // The result is 1 when the motor was at rest and 0 when it was running. The call at 500 replaces
  // the stop due at 3000 by one at 1500. The 8000 ms asked for at 2099 are cut to 5000, hence
  // off@7099, and 0 switches on and off within the same tick.
  const struct {
    DWORD milliseconds;
    int result;
    DWORD pause;
  } calls[] = {{3000, 1, 500}, {1000, 0, 1500}, {100, 1, 99}, {8000, 0, 5901}, {0, 1, 0}};
  for (const auto& call : calls) {
    EXPECT_EQ(OV_VibratorTime(call.milliseconds), call.result);
    Sleep(call.pause);
  }
  EXPECT_EQ(Timeline(), "on@0 on@500 off@1500 on@2000 on@2099 off@7099 on@8000 off@8000");
}

TEST_F(VibratorTest, ACallWhileTheMotorIsBeingStoppedGetsItsFullTime) {
  // The board takes 10 ms to stop the motor, and the second call comes in the middle of that.
  ListenToBoard([](const BoardCall& call) { Sleep(call.sub_code == 0 ? 10 : 0); });
  OV_VibratorTime(100);
  // The stop runs from 100 to 110, so the next call, at 105, has to wait for it: on@110, and off
  // 200 ms after that, not after 105.
  Sleep(105);
  EXPECT_EQ(OV_VibratorTime(200), 1);
  EXPECT_EQ(Timeline(), "on@0 off@100 on@110 off@310");
}

TEST_F(VibratorTest, CallsFromManyThreadsEndWithTheMotorOff) {
  std::list<InBackground> callers;
  for (int caller = 0; caller < 4; ++caller) {
    callers.emplace_back([] {
      // Calls alternate between 0 and 30 ms. Each thread ends with call 199, which asks for 30, so
      // the last stop is due at 30 whichever thread comes last.
      for (int call = 0; call < 200; ++call) OV_VibratorTime(call % 2 * 30);
    });
  }
  EXPECT_THAT(Timeline(), testing::EndsWith("on@0 off@30"));
}

TEST_F(VibratorTest, AFailingSystemNeverLeavesTheMotorOn) {
  MakeFail("CreateThread");
  // Without a thread to stop it the motor is not even started: the timeline has one on@0, that of
  // the next call.
  EXPECT_EQ(OV_VibratorTime(100), -1);
  EXPECT_EQ(OV_VibratorTime(250), 1);
  Sleep(50);
  MakeFail("WaitForMultipleObjects", kAlways);
  EXPECT_EQ(OV_VibratorTime(250), 0);
  EXPECT_EQ(Timeline(), "on@0 on@50 off@300");
  // Put back after the timeline is taken, as the stop at 300 falls within its sleep and has to
  // work while the wait still fails.
  MakeFail("WaitForMultipleObjects", 0);
}

}  // namespace
}  // namespace ov410::test
