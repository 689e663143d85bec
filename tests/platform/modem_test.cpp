#include <ov410/ov410lib.h>

#include "simulator/scripted_device.h"
#include "tests/platform/stored_values.h"
#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"
#include "wince/control/clock.h"
#include "wince/control/faults.h"
#include "wince/control/output.h"

namespace ov410::test {
namespace {

using namespace wince::control;
using simulator::ScriptedDevice;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr WCHAR kModemKey[] = u"ControlPanel\\CDMA";

class ModemTest : public TerminalTest {
 protected:
  static void StartWithModem(bool on) {
    OV_CDMAGSM_OnOff(on);
    TakeBoardTrace();
  }

  static std::u16string PhoneNumber() {
    std::u16string buffer(51, u'?');
    OV410_CDMA_PhoneNo(buffer.data());
    EXPECT_EQ(buffer[50], u'?');
    EXPECT_FALSE(SettingsOfPort(8)) << "The port was left open.";
    return buffer.c_str();
  }

  const Bytes command_ = Ascii("AT$PHONENUM?\r");
  const std::shared_ptr<ScriptedDevice> modem_ = ScriptedDevice::AttachTo(8);
};

TEST_F(ModemTest, SwitchingDependsOnWhoOwnsTheModem) {
  const auto on = [] { OV410_CDMA_OnOff(1); };
  const auto other = [] { OV410_CDMA_OnOff(2); };
  const auto ready = [] { EXPECT_EQ(OV410_CDMA_RasReady(), 1); };
  const auto close = [] { EXPECT_EQ(OV410_CDMA_RasClose(), 1); };
  const auto is_on = [] { EXPECT_EQ(OV410_CDMA_Level(), 1); };
  const auto is_off = [] { EXPECT_EQ(OV410_CDMA_Level(), 0); };
  const struct {
    const WCHAR* board;
    const WCHAR* title;
    DWORD value_0, value_32;
    bool was_on;
    void (*call)();
    const char* trace;
    DWORD time;
    int command;
  } cases[] = {{u"OI", u"Other", 1, 1, false, on, "803:1 812:1 803:1", 200, 0},
               {u"OI", u"Other", 1, 1, true, close, "803:1 812:0", 0, 0},
               {u"OB", u"Phone UI", 1, 1, false, ready, "803:1 812:1 803:1", 200, 0},
               {u"oh", u"Phone UI", 1, 1, true, is_on, "812:2", 0, 0},
               {u"OI", u"Phone UI", 1, 1, false, on, "803:1 812:2 803:1 812:1", 4000, 2},
               {u"OI", u"Phone UI", 1, 1, true, ready, "803:1 812:2 803:1", 3500, 2},
               {u"OI", u"Phone UI", 1, 1, true, close, "803:1", 0, 3},
               {u"OI", u"Phone UI", 1, 1, true, is_on, "812:2", 0, 1},
               {u"OI", u"Phone UI", 1, 1, false, is_off, "812:2", 0, 0},
               {u"OI", u"Phone UI", 0, 1, true, is_on, "812:2", 0, 0},
               {u"OI", u"Phone UI", 1, 0, false, ready, "803:1 812:1 803:1", 200, 0},
               {u"OI", u"Phone UI", 1, 0, true, close, "803:1", 0, 0},
               {u"OI", u"Phone UI", 1, 0, true, other, "803:1 812:0", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    SetBoardVersion(c.board);
    SetModuleValue(u"0", c.value_0);
    SetModuleValue(u"32", c.value_32);
    TestWindow phone(c.title);
    StartWithModem(c.was_on);

    const Stopwatch stopwatch;
    c.call();
    EXPECT_EQ(stopwatch.Elapsed(), c.time);
    EXPECT_EQ(TakeBoardTrace(), c.trace);
    const Message command{1103, static_cast<WPARAM>(c.command), c.command};
    EXPECT_EQ(phone.TakeMessages(), std::vector(c.command ? 1 : 0, command));
  }
}

TEST_F(ModemTest, ACallIsSavedAndHandedToThePhoneApplication) {
  TestWindow phone(u"Phone UI");
  const auto dialled = [&] {
    const Message message = phone.TakeMessages().at(0);
    EXPECT_EQ(message.lparam, 11);
    return reinterpret_cast<const WCHAR*>(message.wparam);
  };
  EXPECT_EQ(OV_CDMA_Call(std::u16string(200, u'7').c_str()), 0);
  EXPECT_EQ(dialled(), std::u16string(129, u'7'));

  StartWithModem(true);
  EXPECT_EQ(OV_CDMA_Call(u"114"), 1);
  OV_CDMA_Call(dialled());  // A redial from the library's own buffer.
  EXPECT_EQ(dialled(), std::u16string(u"114"));
  EXPECT_EQ(StoredText(u"ControlPanel\\CallNo", u"CallNo"), Padded(u"114", 50));

  EXPECT_EQ(OV_CDMA_Call(nullptr), 0);
  EXPECT_THAT(phone.TakeMessages(), IsEmpty());
}

TEST_F(ModemTest, TheNumberIsAskedForUntilTheModemEchoesAndThenStored) {
  modem_->Expect(command_, {});
  modem_->Expect(command_, Ascii("ERROR\r\n"));
  modem_->Expect(command_, Ascii("at$phonenum?\r\r\n$PHONENUM:0,01012345678,1\r\n\r\nOK\r\n"), 70);
  After(10, [] {
    const DCB state = SettingsOfPort(8).value().state;
    EXPECT_EQ(std::tuple(state.BaudRate, state.ByteSize, state.Parity, state.StopBits),
              std::tuple(115200u, 8, NOPARITY, ONESTOPBIT));
  });

  const Stopwatch stopwatch;
  EXPECT_EQ(PhoneNumber(), u"01012345678");
  EXPECT_EQ(PhoneNumber(), u"01012345678");
  EXPECT_EQ(stopwatch.Elapsed(), 240u);
  EXPECT_EQ(TakeBoardTrace(), "803:1 812:2 812:1");
  EXPECT_EQ(modem_->TakeWritten(), command_ + command_ + command_);
  EXPECT_EQ(StoredText(kModemKey, u"PhoneNo"), Padded(u"01012345678", 50));
}

TEST_F(ModemTest, TheNumberIsTheFieldBeforeTheLastComma) {
  const struct {
    const char* answer;
    const WCHAR* number;
    bool stored;
  } cases[] = {{"0101,129", u"0101", true},
               {"a,b,0102,", u"0102", true},
               {"1,0103,this runs past the 30th byte,", u"0103", true},
               {"0,7,0", u"7", false},
               {"0,,0", u"", false},
               {"ERROR", u"1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    StoreText(kModemKey, u"PhoneNo", u"1");
    modem_->Expect(command_, command_ + Ascii("\r\n") + Ascii(c.answer));
    EXPECT_EQ(PhoneNumber(), c.number);
    EXPECT_EQ(StoredText(kModemKey, u"PhoneNo"), c.stored ? Padded(c.number, 50) : u"1");
  }

  StoreText(kModemKey, u"PhoneNo", std::u16string(50, u'5'));
  EXPECT_EQ(PhoneNumber(), std::u16string(49, u'5'));
}

TEST_F(ModemTest, ASilentBabblingOrUnpluggedModemIsGivenUpOn) {
  StoreText(kModemKey, u"PhoneNo", u"1");
  const std::function<void()> misbehaviours[] = {[] {},
                                                 [&] { modem_->Always(command_, Bytes(300, ',')); },
                                                 [&] { After(100, [&] { modem_->Unplug(); }); }};
  for (const auto& misbehave : misbehaviours) {
    misbehave();
    const Stopwatch stopwatch;
    EXPECT_EQ(PhoneNumber(), u"1");
    EXPECT_EQ(stopwatch.Elapsed(), 5040u);
  }
  EXPECT_THAT(TakeMessageBoxes(), IsEmpty());
}

TEST_F(ModemTest, APortThatCannotBeSetUpIsShown) {
  const std::pair<const char*, const WCHAR*> cases[] = {
      {"CreateFileW", u"포트를 사용 중..."},
      {"SetCommState", u"Open Port Error"},
      {"SetCommTimeouts", u"Unable to set the time-out parameters"}};
  for (const auto& [call, caption] : cases) {
    MakeFail(call);
    EXPECT_EQ(PhoneNumber(), u"");
    EXPECT_THAT(TakeMessageBoxes(), ElementsAre(ShownBox{u"Error", caption}));
  }
  EXPECT_THAT(modem_->TakeWritten(), IsEmpty());
}

TEST_F(ModemTest, ThePhoneApplicationIsAskedForTheNumberWhileTheModemIsOn) {
  TestWindow phone(u"Phone UI");
  phone.OnMessage([](const Message&) { StoreText(kModemKey, u"PhoneNo", u"01099998888"); });
  StartWithModem(true);

  WCHAR number[50] = u"stale";
  InBackground application([&] {
    const Stopwatch stopwatch;
    OV410_CDMA_PhoneNo(number);
    EXPECT_EQ(stopwatch.Elapsed(), 70u);
  });
  EXPECT_THAT(phone.TakeMessages(100),
              ElementsAre(Message{1103, reinterpret_cast<WPARAM>(number), 10}));
  application.Join();
  EXPECT_EQ(number, std::u16string(u"01099998888"));

  StartWithModem(false);
  EXPECT_EQ(PhoneNumber(), u"01099998888");
  EXPECT_THAT(phone.TakeMessages(), IsEmpty());
  EXPECT_THAT(modem_->TakeWritten(), IsEmpty());
}

}  // namespace
}  // namespace ov410::test
