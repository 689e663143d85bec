/*
 * Drives the settings exports and compares the frames they send, which the simulated module
 * records as a trace. There 903=40F6 is a register write, 903? a read and #20 a command, with
 * registers and values in hexadecimal. Taking the trace also empties it, so tests do this to drop
 * what earlier steps sent. KwanConnectTest begins with an instance but no connection,
 * KwanSettingsTest with a connected module.
 */
#include <cmath>
#include <set>
#include <sstream>

#include "common/text.h"
#include "tests/uhfmodule/kwan_test.h"
#include "wince/control/cursor.h"
#include "wince/control/faults.h"

namespace ov410::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using wince::control::MakeFail;
using wince::control::SettingsOfPort;

using KwanConnectTest = KwanInstanceTest;
using KwanSettingsTest = KwanModuleTest;

// Checks that the trace ends by dealing these channels, in steps of 100 kHz, to the first slots and
// switching off the rest. Gives the slots in the order of their channels.
std::vector<int> ExpectHoppingTable(const std::string& trace, int first, int step, int count) {
  std::istringstream writes(trace.substr(trace.find("C01=")));
  std::vector<int> slots;
  for (int i = 0; i < 50; ++i) {
    std::string number, enable, pll;
    writes >> number >> enable >> pll;
    const int slot = std::stoi(number.substr(4), nullptr, 16);
    EXPECT_EQ(enable, i < count ? "C02=1" : "C02=0");
    // With first 9106 and step 2 the third channel is 9110, or 2396 in hexadecimal, so C03=3C2396
    // is expected.
    EXPECT_EQ(pll, i < count ? Format("C03=3C%04X", first + i * step) : "C03=0");
    // Slots in use may come in any order below count, but an unused slot must stand at its own
    // place, such as slot 20 in round 20.
    EXPECT_TRUE(i < count ? slot < count : slot == i) << slot;
    if (i < count) slots.push_back(slot);
  }
  EXPECT_TRUE(writes.eof());
  EXPECT_EQ(std::set(slots.begin(), slots.end()).size(), slots.size());
  return slots;
}

TEST_F(KwanConnectTest, SetsUpThePortAndWritesTheRegistersInOrder) {
  const auto module = simulator::KwanModule::AttachTo(8);
  const Stopwatch stopwatch;
  ASSERT_EQ(KwConnect(u"COM8:"), 1);
  // 34 frames come before the table and 3 for each of its 50 slots, 184 in all.
  EXPECT_EQ(stopwatch.Elapsed(), 184u);  // A millisecond after each frame.

  const std::string trace = module->TakeTrace();
  EXPECT_THAT(trace, StartsWith("0? 103=0 201=0 700=1 701=0 702=1 704=10001 706=12C 705=0 707=1 "
                                "B12=FFFFF 911=0 800=7 801=1 802=1 A00=0 A01=F A06=0 A07=0 A03=2 "
                                "A04=1 B05=FFFFFF9C B01=200 A02=1 901=5003 902=3 903=40F6 904=0 "
                                "905=1 200=1 #20 B60=3 #25 30B=1 C01="));
  // The 15 channels run from 910.6 to 913.4 MHz. Slots in rising order would mean that they had
  // not been mixed.
  EXPECT_FALSE(std::ranges::is_sorted(ExpectHoppingTable(trace, 9106, 2, 15)));

  const auto [state, timeouts, event_mask] = SettingsOfPort(8).value();
  EXPECT_EQ(state.BaudRate, 115200u);
  EXPECT_EQ(state.fDtrControl + state.fRtsControl, 0);
  EXPECT_EQ(state.XonLim, 100);
  EXPECT_EQ(timeouts.ReadTotalTimeoutConstant, 1000u);
  EXPECT_EQ(timeouts.WriteTotalTimeoutConstant, 2000u);
  EXPECT_EQ(event_mask, EV_RXCHAR);

  module->SetVersion(255, 4095, 4094);
  EXPECT_EQ(ToMultiByte(KwGetReaderVersion()), "KWAN-210 : v255.4095.4094");
}

TEST_F(KwanConnectTest, FailsWithoutAPortOrAModuleAndCanBeTriedAgain) {
  // With no handles to wait for, 0 means that a timer message came within 20 ms, while a timeout
  // gives another value. The message stays in the queue, and MWMO_INPUTAVAILABLE also counts one
  // that was there before.
  const auto timer_runs = [] {
    return MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_TIMER, MWMO_INPUTAVAILABLE) == 0;
  };
  // The first two names are refused before any timer is started; the attempt at COM4: fails too
  // but leaves the timer running.
  EXPECT_EQ(KwConnect(nullptr), 0);
  EXPECT_EQ(KwConnect(u"BYPDA"), 0);
  EXPECT_FALSE(timer_runs());
  EXPECT_EQ(KwConnect(u"COM4:"), 0);
  EXPECT_TRUE(timer_runs());

  const auto silent = simulator::ScriptedDevice::AttachTo(8);
  MakeFail("SetCommState");
  EXPECT_EQ(KwConnect(u"COM8:"), 0);
  EXPECT_FALSE(SettingsOfPort(8));

  const Stopwatch stopwatch;
  EXPECT_EQ(KwConnect(u"COM8:"), 0);
  EXPECT_EQ(stopwatch.Elapsed(), 2001u);
  EXPECT_EQ(silent->TakeWritten(), Hex("00 00 00 00 00 00 00 00"));

  // Disconnecting stops the timer but keeps the port open. Closing the instance is what gives the
  // port up.
  KwDisconnect();
  EXPECT_FALSE(timer_runs());
  EXPECT_TRUE(SettingsOfPort(8));
  EXPECT_EQ(KwInstanceClose(), 1);
  EXPECT_FALSE(SettingsOfPort(8));
}

TEST_F(KwanConnectTest, WithoutAnInstanceExportsFail) {
  EXPECT_EQ(KwInstanceOpen(), 0);
  EXPECT_EQ(KwInstanceClose(), 1);
  EXPECT_EQ(KwInstanceClose(), 0);
  EXPECT_EQ(Dialog(), nullptr);

  BYTE buffer[KW_MAX_TAG_SIZE] = {};
  DWORD value = 0;
  EXPECT_THAT(
      (std::vector{KwConnect(u"COM8:"), KwBeginReadTag(), KwIsRunTagRead(), KwGetTagUIDCount(),
                   KwGetTagUID(0, buffer), KwSetGen2QValue(1), KwReadTagMemory(0, 2, buffer),
                   KwSetReaderTagProtocol(1), KwKillTag(1, 2), KwReadReaderRegister(0, 0, &value)}),
      testing::Each(0));
  // Here 0 could be taken for a real setting, such as memory bank 0, so failure is -1. For the
  // attenuation even -1 is a valid value, since it may go down to -3, hence the -100 below.
  EXPECT_THAT((std::vector{KwGetMemoryBank(), KwGetGen2QValue(), KwGetReaerTagProtocol(),
                           KwGetReadRetryCount(), KwGetWriteRetryCount()}),
              testing::Each(-1));
  EXPECT_EQ(KwGetRfPowerAttenuation(), -100);
  EXPECT_EQ(ToMultiByte(KwGetReaderVersion()), "");
  EXPECT_EQ(ToMultiByte(KwLibVersion()), "1.3.4");
  EXPECT_EQ(KwIsOpenComm() + KwSetLUT(), 2);
  KwShowDebugWindow(1);
}

TEST_F(KwanSettingsTest, EachCallSendsItsFrames) {
  // The cases share one connected module and run in order, so a getter sees what earlier cases
  // have set. An attenuation goes out as 300 less ten times its value: -3 gives 330, or 14A, and 5
  // gives 250, or FA. Q keeps its low four bits, so 0x13 is sent as 3, and register 0x10706 is cut
  // to 706. KwGetRfPowerAttenuation answers 5, the last attenuation set, although the raw write
  // has since put 7 in the register.
  const struct {
    std::function<int()> call;
    int result;
    // Frequencies appear in units of 100 kHz behind 3C: 915 MHz is 9150, or 23BE. An empty trace
    // means that nothing was sent.
    const char* trace;
  } cases[] = {
      {[] { return KwSetMemoryBank(4); }, 1, "A02=4"},
      {[] { return KwSetMemoryBank(5) + KwSetMemoryBank(-1); }, 0, ""},
      {KwGetMemoryBank, 4, "A02?"},
      {[] { return KwSetGen2QValue(0x13); }, 1, "903=40F3"},
      {KwGetGen2QValue, 3, "903?"},
      {[] { return KwSetRfPowerAttenuation(-3); }, 1, "706=14A"},
      {[] { return KwSetRfPowerAttenuation(30); }, 1, "706=0"},
      {[] { return KwSetRfPowerAttenuation(5); }, 1, "706=FA"},
      {[] { return KwSetRfPowerAttenuation(31) + KwSetRfPowerAttenuation(-4); }, 0, ""},
      {[] { return KwWriteReaderRegister(0, 0x10706, 7); }, 1, "706=7"},
      {KwGetRfPowerAttenuation, 5, "706?"},
      {[] { return KwSetReaderTagProtocol(0); }, 1, "B60=0 #25 30B=0"},
      {[] { return KwSetReaderTagProtocol(2); }, 1, "B60=0 #25 30B=2"},
      {[] { return KwSetReaderTagProtocol(3); }, 1, "B60=3 #25 30B=1"},
      {KwGetReaerTagProtocol, 1, ""},
      {[] { return KwSetFrequency(915, 0, 0, 0); }, 1, "C08=100 C01=0 C02=1 C03=3C23BE"},
      {[] { return KwSetFrequency(920.5, 0, 0, 0); }, 1, "C01=0 C02=1 C03=3C23F5"},
      {KwSetCWPowerOn, 1, "#23"},
      {KwSetCWPowerOff, 1, "#24"},
      {[] { return KwEnterPowerSave(7), KwEnterPowerSave(0), 0; }, 0, "200=1 #20 200=0 #20"},
      {[] { return KwResetReader(), 0; }, 0, "reset"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(c.call(), c.result);
    EXPECT_EQ(module_->TakeTrace(), c.trace);
  }
}

TEST_F(KwanSettingsTest, ChannelPlansAreCheckedAndKeptOnlyWhenSent) {
  // From 902.5 to 927 in steps of 0.5 there are 50 channels, which fill the table. An end of 927.5
  // would make 51 and is refused below.
  EXPECT_EQ(KwSetFrequency(902.5, 927, 0.5, 1), 1);
  ExpectHoppingTable(module_->TakeTrace(), 9025, 5, 50);
  EXPECT_EQ(KwSetFrequency(915, 910, 0.5, 1), 1);
  ExpectHoppingTable(module_->TakeTrace(), 9150, 5, 1);

  EXPECT_EQ(KwSetFrequency(902.5, 927.5, 0.5, 1), 0);
  EXPECT_EQ(KwSetFrequency(910, 911, 0.04, 1), 0);
  EXPECT_EQ(KwSetFrequency(-910, -909, 0.5, 1), 0);
  EXPECT_EQ(KwSetFrequency(910, NAN, 0.5, 1), 0);
  EXPECT_EQ(module_->TakeTrace(), "");
  // Lets four frames out and fails the fifth, so the plan breaks off before the table is complete.
  MakeFail("WriteFile", 1, 4);
  EXPECT_EQ(KwSetFrequency(920, 921, 0.5, 1), 0);
  module_->TakeTrace();

  ASSERT_EQ(KwConnect(u"COM1:"), 1);  // The open port is used again.
  // 915 MHz is the last plan that went out whole; the broken one for 920 must not have replaced
  // it.
  ExpectHoppingTable(module_->TakeTrace(), 9150, 5, 1);
}

TEST_F(KwanSettingsTest, BypassAndOemRegistersGoThroughCommands) {
  EXPECT_EQ(KwWriteReaderRegister(KW_REGISTER_OEM, 0x9D, 0x12345678), 1);
  EXPECT_EQ(KwWriteReaderRegister(7, 0x9D, 0xABCD), 1);
  DWORD oem = 0, bypass = 0;
  EXPECT_EQ(KwReadReaderRegister(KW_REGISTER_OEM, 0x9D, &oem), 1);
  EXPECT_EQ(KwReadReaderRegister(KW_REGISTER_BYPASS, 0x9D, &bypass), 1);
  EXPECT_EQ(KwReadReaderRegister(3, 0x9D, &bypass), 0);
  EXPECT_EQ(KwReadReaderRegister(KW_REGISTER_DIRECT, 0, nullptr), 0);
  EXPECT_EQ(oem, 0x12345678u);
  EXPECT_EQ(bypass, 0xABCDu);
  // An address register, 500 or 400, is set first and a command then does the transfer. The two
  // refused reads have left no frames.
  EXPECT_EQ(module_->TakeTrace(), "500=9D 501=12345678 #2 400=9D 401=ABCD #6 500=9D #3 400=9D #5");
}

TEST_F(KwanSettingsTest, APowerResumeSendsTheSettingsAgain) {
  KwSetRfPowerAttenuation(10);
  KwSetMemoryBank(3);
  KwSetGen2QValue(2);
  KwSetFrequency(915, 0, 0, 0);
  module_->TakeTrace();

  const Stopwatch stopwatch;
  SendMessageW(Dialog(), 6007, 0, 0);
  // 15 frames at a millisecond each and 1000 ms of waiting.
  EXPECT_EQ(stopwatch.Elapsed(), 1015u);
  EXPECT_EQ(module_->TakeTrace(),
            "706=C8 A02=3 901=5003 902=3 903=40F2 904=0 905=1 200=1 #20 B60=3 #25 30B=1 "
            "C01=0 C02=1 C03=3C23BE");
  using wince::control::Cursor;
  EXPECT_THAT(wince::control::TakeCursors(), ElementsAre(Cursor::kWait, Cursor::kArrow));
}

TEST_F(KwanSettingsTest, TargetsGoOnAlternatingAfterAResumeAndAReconnect) {
  // The first round uses the target set by 30B=1, and the next must switch to 2. A resume and a
  // new connection both write 30B=1 again, so the library's own idea of the current target has to
  // start over with them, or its first switch could repeat 1.
  const auto expect_alternation = [&] {
    module_->TakeTrace();
    KwBeginReadTag();
    PumpFor(100);
    KwFinishReadTag();
    EXPECT_THAT(module_->TakeTrace(), HasSubstr("905=1 #15 30B=2 #15 30B=1 #15 30B=2 #15"));
  };
  KwSetReaderTagProtocol(3);
  expect_alternation();
  SendMessageW(Dialog(), 6007, 0, 0);
  expect_alternation();
  KwDisconnect();
  ASSERT_EQ(KwConnect(u"COM8:"), 1);
  expect_alternation();
}

}  // namespace
}  // namespace ov410::test
