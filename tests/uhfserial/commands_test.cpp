// What OV410UHF writes to the module, and when it refuses to.

#include "tests/uhfserial/serial_module_test.h"
#include "wince/control/board.h"
#include "wince/control/faults.h"

namespace ov410::test {
namespace {

using namespace wince::control;

// A null password goes out as 00000000 in the lock commands, is left out of the bank commands and
// is refused by TagKill.
constexpr WCHAR kPassword[] = u"1234ABCD";
// The frames keep its mixed case. With a null mask, the TagSelect calls send the plain command
// instead, such as `l for `z.
constexpr WCHAR kMask[] = u"30aF";

// The text names the failing case in a trace. A plain function pointer is enough because the
// lambdas capture nothing.
struct Call {
  const char* text;
  int (*run)();
};

// The prefix is pasted onto the first name only. A second call in the same argument has to be
// written in full, as in ReadUID('y') && OV410UHF_ReadUID('y').
#define CALL(call)                                 \
  Call {                                           \
#call, []() -> int { return OV410UHF_##call; } \
  }

// Both helpers empty the module's record of writes after each call, so a case is compared with its
// own bytes alone. ExpectSent opens the port itself; ExpectRefused uses the state that the test
// has set up, so that firmware, battery or a closed port can be the cause.
class CommandsTest : public SerialModuleTest {
 protected:
  // Each call wakes the module, writes its frame 50 ms later, and succeeds.
  void ExpectSent(DWORD duration, std::u16string_view report,
                  std::initializer_list<std::pair<Call, Bytes>> cases) {
    Open();
    for (const auto& [call, frame] : cases) {
      SCOPED_TRACE(call.text);
      const DWORD start = GetTickCount();
      EXPECT_EQ(call.run(), 1);
      // The time is exact: 50 ms when the call returns with the frame, 110 when it pauses for 60
      // ms more.
      EXPECT_EQ(GetTickCount() - start, duration);
      const auto writes = module_->TakeWrites();
      ASSERT_EQ(writes.size(), 2u);
      EXPECT_EQ(writes[0].bytes, kWake);
      // The first number of a frame is the length of its text plus one, and the last is the
      // exclusive or of its characters. For "`y" that is 2 + 1 = 3 and 0x60 ^ 0x79 = 0x19.
      EXPECT_EQ(writes[1].bytes, frame);
      EXPECT_EQ(writes[1].tick_count - start, 50u);
      EXPECT_EQ(Report(), report);
    }
  }

  void ExpectRefused(std::u16string_view report, std::initializer_list<Call> calls,
                     const Bytes& written = kWake) {
    // A refusal normally comes after the module has been woken, so the wake bytes are expected
    // unless the test passes others.
    for (const Call& call : calls) {
      SCOPED_TRACE(call.text);
      EXPECT_EQ(call.run(), 0);
      EXPECT_EQ(module_->TakeWritten(), written);
      EXPECT_EQ(Report(), report);
    }
  }
};

// clang-format off
TEST_F(CommandsTest, TagOperationsReturnOnceTheFrameIsOut) {
  // Flags count by their low byte, so 0x100 is off. The five lock flags are worth 0x200, 0x80,
  // 0x20, 0x08 and 0x02: Lock(1, 1, 0, 0, 1) gives 0282 twice, while UnLock sends its sum and then
  // 0000. Permalock takes both bits of one area, 0300 for area 1 down to 0003 for area 5, and
  // sends both again to lock or just the lower one to unlock; area 6 gives 0000. READ_USER_MEMORY
  // turns a count of 0 into 1.
  ExpectSent(50, u"", {
      {CALL(ReadUID('y')), Frame(0x03, "`y", 0x19)},
      {CALL(ReadUID_TagSelect('j', kMask)), Frame(0x0D, "`j 1 32 30aF", 0x3E)},
      {CALL(ReadUID_TagSelect('j', nullptr)), Frame(0x03, "`j", 0x0A)},
      {CALL(ReadEPC(0x165)), Frame(0x03, "`e", 0x05)},
      {CALL(ReadEPC_Continuous()), Frame(0x03, "`g", 0x07)},
      {CALL(MultiTagRead_Gen1()), Frame(0x03, "`v", 0x16)},
      {CALL(OneTagRead_Gen1()), Frame(0x03, "`o", 0x0F)},
      {CALL(TEST(1)), Frame(0x03, "`e", 0x05)},
      {CALL(TEST(0x100)), Frame(0x03, "ma", 0x0C)},
      {CALL(READ_USER_MEMORY(10, 0)), Frame(0x08, "`c 10 1", 0x33)},
      {CALL(WRITE_USER_MEMORY(255, u"BEEF")), Frame(0x0C, "`d 255 BEEF", 0x32)},
      {CALL(LOCK_USER_MEMORY(0, 255)), Frame(0x09, "`n 0 255", 0x0C)},
      {CALL(BankSelectRead('1', 422820625, 255, nullptr)), Frame(0x13, "`r 1 422820625 255", 0x0E)},
      {CALL(BankSelectRead('3', 2, 6, kPassword)), Frame(0x12, "`r 3 2 6 1234ABCD", 0x25)},
      {CALL(BankSelectRead_TagSelect('3', 2, 6, kMask, nullptr)), Frame(0x0E, "`m 3 2 6 30aF", 0x1E)},
      {CALL(BankSelectRead_TagSelect('3', 2, 6, kMask, kPassword)), Frame(0x17, "`m 3 2 6 30aF 1234ABCD", 0x3E)},
      {CALL(BankSelectRead_TagSelect('3', 2, 6, u"", kPassword)), Frame(0x12, "`r 3 2 6 1234ABCD", 0x25)},
      {CALL(BankSelectWrite('3', 4, u"BEEF", kPassword)), Frame(0x15, "`w 3 4 BEEF 1234ABCD", 0x14)},
      {CALL(BankSelectWrite_TagSelect('3', 4, u"BEEF", kMask, kPassword)), Frame(0x1A, "`q 3 4 BEEF 30aF 1234ABCD", 0x16)},
      {CALL(BankSelectWrite_TagSelect('3', 4, u"BEEF", nullptr, nullptr)), Frame(0x0C, "`w 3 4 BEEF", 0x34)},
      {CALL(TagKill(kPassword)), Frame(0x0C, "`k 1234ABCD", 0x2B)},
      {CALL(TagKill(u"1234")), Frame(0x08, "`k 1234", 0x2F)},
      {CALL(TagKill_TagSelect(kPassword, kMask)), Frame(0x11, "`k 1234ABCD 30aF", 0x2F)},
      {CALL(TagKill_TagSelect(kPassword, nullptr)), Frame(0x0C, "`k 1234ABCD", 0x2B)},
      {CALL(Lock(1, 1, 0, 0, 1, kPassword)), Frame(0x16, "`l 0282 0282 1234ABCD", 0x2C)},
      {CALL(Lock(0x100, 0, 1, 1, 1, nullptr)), Frame(0x16, "`l 002a 002a 00000000", 0x2C)},
      {CALL(UnLock(0, 1, 0, 1, 0, u"12")), Frame(0x10, "`l 0088 0000 12", 0x2F)},
      {CALL(Lock_TagSelect(0, 0, 1, 0, 0, kPassword, kMask)), Frame(0x1B, "`z 0020 0020 30aF 1234ABCD", 0x3E)},
      {CALL(UnLock_TagSelect(1, 0, 0, 0, 0, nullptr, kMask)), Frame(0x1B, "`z 0200 0000 30aF 00000000", 0x3C)},
      {CALL(UnLock_TagSelect(1, 0, 0, 0, 0, kPassword, nullptr)), Frame(0x16, "`l 0200 0000 1234ABCD", 0x2E)},
      {CALL(Permalock(2, 1, kPassword)), Frame(0x16, "`l 00c0 00c0 1234ABCD", 0x2C)},
      {CALL(Permalock(5, 0x100, kPassword)), Frame(0x16, "`l 0003 0001 1234ABCD", 0x2E)},
      {CALL(Permalock(6, 1, kPassword)), Frame(0x16, "`l 0000 0000 1234ABCD", 0x2C)},
      {CALL(Permalock_TagSelect(1, 0, kPassword, kMask)), Frame(0x1B, "`z 0300 0100 30aF 1234ABCD", 0x3C)},
  });
}

TEST_F(CommandsTest, ChipCommandsPause) {
  ExpectSent(110, u"", {
      {CALL(HITACHI_Read_Lock(1, 2, 3, kPassword)), Frame(0x16, "`0 0000 0000 1234ABCD", 0x70)},
      {CALL(HITACHI_GET_SYSINFO()), Frame(0x03, "`1", 0x51)},
  });
}

TEST_F(CommandsTest, SettingsPauseAndConfirm) {
  // A switch is sent as 0 or 1 by its low byte: 2 gives 1, and 0x100 gives 0. The Q value of -1
  // goes out as 15 and is not refused.
  ExpectSent(110, u"OK", {
      {CALL(SET_Hopping('4')), Frame(0x05, "lf 4", 0x1E)},
      {CALL(SET_ContinueModeONOff(2)), Frame(0x05, "lc 1", 0x1E)},
      {CALL(SET_ContinueModeONOff(0x100)), Frame(0x05, "lc 0", 0x1F)},
      {CALL(SET_QValue(5)), Frame(0x05, "lq 5", 0x08)},
      {CALL(SET_QValue(-1)), Frame(0x06, "lq 15", 0x39)},
      {CALL(SET_HoppingONOFF(1)), Frame(0x05, "lo 1", 0x12)},
      {CALL(SET_CHNumber(15)), Frame(0x06, "ln 15", 0x26)},
      {CALL(SET_LBT_CHState(255)), Frame(0x07, "lr 255", 0x0C)},
      {CALL(SET_LBT_Time(4000)), Frame(0x08, "lg 4000", 0x2F)},
      {CALL(SET_Default()), Frame(0x03, "ld", 0x08)},
      {CALL(SET_Session('2')), Frame(0x05, "ls 2", 0x0D)},
      {CALL(SET_BuzzerOnOff(0)), Frame(0x05, "lb 0", 0x1E)},
      {CALL(SET_ScanTime(60)), Frame(0x06, "lt 60", 0x3E)},
      {CALL(SET_PowerControl(255)), Frame(0x07, "lp 255", 0x0E)},
  });
}
// clang-format on

TEST_F(CommandsTest, EachFeatureNeedsItsFirmware) {
  // The number is the first firmware that accepts the call. UnLock_TagSelect without a mask needs
  // 61 like the plain command, and 81 with one. Reading 17 words before 73 is a matter of range,
  // hence its different report.
  const struct {
    int firmware;
    Call call;
    const WCHAR* refusal = u"Not Supported";
  } cases[] = {
      {61, CALL(TagKill(kPassword))},
      {61, CALL(Lock(1, 0, 0, 0, 0, kPassword))},
      {61, CALL(UnLock_TagSelect(1, 0, 0, 0, 0, kPassword, nullptr))},
      {61, CALL(Permalock_TagSelect(1, 1, kPassword, kMask))},
      {62, CALL(BankSelectRead('1', 2, 16, kPassword))},
      {62, CALL(BankSelectWrite('1', 2, u"00", kPassword))},
      {70, CALL(SET_Session('1'))},
      {71, CALL(ReadUID_TagSelect('j', kMask))},
      {72, CALL(BankSelectRead_TagSelect('1', 2, 1, kMask, nullptr))},
      {72, CALL(BankSelectWrite_TagSelect('1', 2, u"00", kMask, nullptr))},
      {73, CALL(BankSelectRead('1', 2, 17, nullptr)), u"Memory Overrun"},
      {75, CALL(SET_LBT_CHState(1))},
      {78, CALL(LOCK_USER_MEMORY(0, 1))},
      {81, CALL(TagKill_TagSelect(kPassword, kMask))},
      {81, CALL(Lock_TagSelect(1, 0, 0, 0, 0, kPassword, kMask))},
      {81, CALL(UnLock_TagSelect(1, 0, 0, 0, 0, kPassword, kMask))},
      {83, CALL(SET_LBT_Time(70))},
  };
  for (const auto& c : cases) {
    // One version below the limit has to refuse, and the limit itself has to accept, which pins
    // the boundary from both sides.
    Open(c.firmware - 1);
    ExpectRefused(c.refusal, {c.call});
    Open(c.firmware);
    EXPECT_EQ(c.call.run(), 1) << c.call.text;
  }
}

TEST_F(CommandsTest, NumbersBeyondTheirLimitsAreRefused) {
  Open();
  // These lie just outside the accepted range: 255 and 422820625 are sent in the first test, 256
  // and 422820626 are not. A count of 0 is refused here, unlike in READ_USER_MEMORY.
  ExpectRefused(
      u"Memory Overrun",
      {CALL(READ_USER_MEMORY(256, 1)), CALL(READ_USER_MEMORY(10, 256)),
       CALL(WRITE_USER_MEMORY(-1, u"00")), CALL(LOCK_USER_MEMORY(0, 256)),
       CALL(BankSelectRead('1', 422820626, 1, nullptr)), CALL(BankSelectRead('1', 0, 0, nullptr)),
       CALL(BankSelectRead_TagSelect('1', 0, 256, kMask, nullptr)),
       CALL(BankSelectWrite('1', 422820626, u"00", nullptr))});
  // Settings out of range fail without any report.
  ExpectRefused(u"", {CALL(SET_CHNumber(16)), CALL(SET_LBT_CHState(256)), CALL(SET_LBT_Time(4001)),
                      CALL(SET_ScanTime(61)), CALL(SET_PowerControl(-1))});
}

TEST_F(CommandsTest, TheFirstGateThatFailsGivesTheReport) {
  // Firmware 60 supports none of the passwords and masks, and the charge is one below the 10 that
  // suffices, so several gates are shut at once.
  Open(60);
  SetBatteryPercent(9);
  ExpectRefused(
      u"Insufficient PDA Power",
      {CALL(ReadEPC_Continuous()), CALL(ReadUID('y')), CALL(ReadUID_TagSelect('y', kMask)),
       CALL(READ_USER_MEMORY(256, 1)), CALL(WRITE_USER_MEMORY(256, u"00")),
       CALL(LOCK_USER_MEMORY(256, 1)), CALL(BankSelectRead('1', 0, 1, nullptr)),
       CALL(BankSelectWrite('1', -1, u"00", nullptr)),
       CALL(BankSelectWrite_TagSelect('1', -1, u"00", kMask, kPassword))});
  // BankSelectRead looks at the firmware first, then at the count and then at the battery: here
  // the count of 0 and the low charge go unmentioned.
  ExpectRefused(u"Not Supported", {CALL(BankSelectRead('1', -1, 0, kPassword)),
                                   CALL(BankSelectRead_TagSelect('1', 0, 0, kMask, nullptr)),
                                   CALL(BankSelectWrite('1', -1, u"00", kPassword))});
  // The firmware has nothing against the first call, so its count of 0 is reported ahead of the
  // battery. In the second, the address of -1 comes even before the firmware.
  ExpectRefused(u"Memory Overrun", {CALL(BankSelectRead('1', 0, 0, nullptr)),
                                    CALL(BankSelectRead_TagSelect('1', -1, 1, kMask, kPassword))});
  // This one has no battery gate and is sent at 9 percent.
  EXPECT_EQ(OV410UHF_ReadEPC('e'), 1);

  SetBatteryPercent(10);
  EXPECT_EQ(CheckBattery(), 10);
  EXPECT_EQ(OV410UHF_ReadEPC_Continuous(), 1);
}

TEST_F(CommandsTest, NothingIsSentForTextThatWouldChangeTheCommand) {
  Open();
  // The empty list at the end means that not even the wake bytes go out: the text is checked
  // first. A space would start another argument. U+0141 has the low byte 0x41 and would pass for
  // an 'A' if it were cut to one byte.
  ExpectRefused(
      u"Invalid Parameter",
      {CALL(BankSelectWrite('3', 0, u"BEEF 00000001", nullptr)),
       CALL(BankSelectWrite('3', 0, nullptr, kPassword)),
       CALL(BankSelectRead('3', 0, 1, u"1234567G")), CALL(WRITE_USER_MEMORY(0, u"")),
       CALL(ReadUID_TagSelect('j', u"30}")), CALL(TagKill(nullptr)),
       CALL(TagKill_TagSelect(kPassword, u"\u0141")), CALL(Lock(1, 0, 0, 0, 0, u"1234 678")),
       CALL(BankSelectWrite('3', 0, std::u16string(248, u'A').c_str(), nullptr)),
       CALL(BankSelectWrite('3', 0, std::u16string(9000, u'A').c_str(), nullptr))},
      {});

  // The command's 7 characters and 247 more make 254, plus one is 255, the most that the length
  // byte holds. The 248 above would need 256.
  EXPECT_EQ(OV410UHF_BankSelectWrite('3', 0, std::u16string(247, u'A').c_str(), nullptr), 1);
  EXPECT_EQ(module_->TakeWritten(), kWake + Frame(0xFF, "`w 3 0 " + std::string(247, 'A'), 0x75));
}

TEST_F(CommandsTest, AFrameThatCannotBeWrittenIsAFailure) {
  const std::initializer_list<Call> calls = {CALL(SET_QValue(5)), CALL(TagKill(kPassword)),
                                             CALL(BankSelectWrite('3', 0, u"00", nullptr)),
                                             CALL(GetFirmwareVersion(nullptr)), CALL(Stop())};
  Open();
  MakeFail("WriteFile", kAlways);
  ExpectRefused(u"", calls, {});
  // Ends the failures, so that the second round fails for the closed port alone.
  MakeFail("WriteFile", 0);
  OV410UHF_Close();
  ExpectRefused(u"", calls, {});
}

TEST_F(CommandsTest, AnEmptyBatteryEndsALastingRead) {
  // The flag tells whether the battery is watched after the call. A read that was stopped, or that
  // ends by itself, is not.
  const std::pair<Call, bool> cases[] = {
      {CALL(ReadEPC_Continuous()), true},
      {CALL(ReadUID('b')), true},
      {CALL(ReadUID('f')), true},
      {CALL(ReadUID('y') && OV410UHF_ReadUID('y')), true},
      {CALL(ReadUID('e')), false},
      {CALL(ReadUID_TagSelect('y', kMask)), false},
      {CALL(ReadEPC_Continuous() && OV410UHF_Stop()), false},
      {CALL(SET_ContinueModeONOff(1) && OV410UHF_ReadUID('e')), true},
  };
  Open();
  for (const auto& [call, is_watched] : cases) {
    SCOPED_TRACE(call.text);
    // A full charge lets the read start; it is taken away once the read is under way.
    SetBatteryPercent(100);
    ASSERT_EQ(call.run(), 1);
    // Drops the wake bytes and the frame, so that what is written later stands alone.
    module_->TakeWrites();
    SetBatteryPercent(1);
    // These 1200 ms and the 299 below make 1499 in which nothing may be written. The "#" is due in
    // the 2000 ms after them.
    window_.TakeMessages(1200);
    SetBatteryPercent(0);
    PumpFor(299);
    EXPECT_EQ(module_->TakeWritten(), Bytes());
    PumpFor(2000);
    // An exact comparison: a second "#" would fail as well.
    EXPECT_EQ(module_->TakeWritten(), Ascii(is_watched ? "#" : ""));
    EXPECT_EQ(Report(), is_watched ? u"Insufficient PDA Power" : u"");
  }
}

}  // namespace
}  // namespace ov410::test
