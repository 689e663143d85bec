/*
 * Tests the tlvx calls, which work on one manager that the fixture creates and a test may remove
 * or replace. Connect writes a phone book entry and starts a dial, whose progress reaches the
 * window as message 0xCCCD and can also be asked for with tlvxGetRasStatus. Disconnect blocks its
 * caller, so the tests check its exact duration along with its result. Connections made directly
 * through RAS show what the manager does with those that it did not dial.
 */
#include <ov410/tlvxcerasapi.h>

#include "tests/dialup/phone_book.h"
#include "tests/support/test_window.h"
#include "wince/control/faults.h"

namespace ov410::test {
namespace {

using namespace wince::control;
using testing::ElementsAre;

class RasManagerTest : public TerminalTest {
 protected:
  RasManagerTest() { EXPECT_EQ(tlvxCreateCERasManager(), 1); }

  DWORD Connect(const WCHAR* entry = u"Cdma") {
    return tlvxRasDataConnect(entry, u"CDMA Modem", u"user", u"pass", u"#777", window_.handle());
  }

  void ConnectFully() {
    ASSERT_EQ(Connect(), 0u);
    window_.TakeMessages(kDialTime + 1);
    ASSERT_EQ(tlvxGetRasStatus(), 0x2000);
  }

  // Without a notifier RasDial returns only when the connection is made, so it is up when this
  // returns, and the manager has heard nothing of it.
  static void ConnectBehindItsBack(const WCHAR* entry) {
    RASDIALPARAMS parameters = AddEntry(entry);
    HRASCONN connection = nullptr;
    ASSERT_EQ(RasDial(nullptr, nullptr, &parameters, 0, nullptr, &connection), 0u);
  }

  static bool HasEntry(const WCHAR* name = u"Cdma") {
    return RasValidateEntryName(nullptr, name) == ERROR_ALREADY_EXISTS;
  }

  // The time shows the number of tries: each one that does not succeed costs 200 ms, and there are
  // at most three.
  static void ExpectDisconnect(int result, DWORD milliseconds) {
    const Stopwatch stopwatch;
    EXPECT_EQ(tlvxRasDataDisconnect(u"Cdma"), result);
    EXPECT_EQ(stopwatch.Elapsed(), milliseconds);
  }

  TestWindow window_;
};

TEST_F(RasManagerTest, WithoutAManagerOnlyThePowerWorks) {
  tlvxRemoveCERasManager(nullptr);
  AddEntry(u"Cdma");
  // 6 is ERROR_INVALID_HANDLE.
  EXPECT_EQ(Connect(), 6u);
  EXPECT_EQ(tlvxRasDataDisconnect(u"Cdma"), 0);
  EXPECT_EQ(tlvxGetRasStatus(), -1);
  EXPECT_EQ(tlvxSearchModem(u"CDMA"), 0);
  EXPECT_EQ(tlvxRemoveCERasManager(u"Cdma"), 1);
  // Removing gave 1 although there was no manager, and left the entry alone.
  EXPECT_TRUE(HasEntry());

  EXPECT_NE(tlvxPowerOnCDMA(), 0);
  MakeFail("KernelIoControl");
  EXPECT_EQ(tlvxPowerDownCDMA(), 0);
  // The call that failed is in the trace too, so both reached the board.
  EXPECT_EQ(TakeBoardTrace(), "80B 80C");
}

TEST_F(RasManagerTest, ConnectWritesTheEntryWithItsModemBlock) {
  ASSERT_EQ(Connect(), 0u);

  auto entry = Blank<RASENTRY>();
  DWORD entry_size = sizeof entry;
  Bytes block(300);
  DWORD block_size = block.size();
  ASSERT_EQ(RasGetEntryProperties(nullptr, u"Cdma", &entry, &entry_size, block.data(), &block_size),
            0u);
  // The call has put the true size in block_size. Cutting the 300 bytes down to it makes the
  // comparison below check the length as well: 38 bytes and 214 zeros, 252 in all.
  block.resize(block_size);
  EXPECT_THAT((std::vector{entry.dwfOptions, entry.dwCountryCode, entry.dwfNetProtocols,
                           entry.dwFramingProtocol}),
              ElementsAre(0x4238, 82, 4, 1));
  EXPECT_EQ(
      (Texts{entry.szAreaCode, entry.szLocalPhoneNumber, entry.szDeviceType, entry.szDeviceName}),
      (Texts{u"2", u"#777", u"modem", u"CDMA Modem"}));
  EXPECT_EQ(block, Hex("1000 0000 78000000 10010000 00C20100 0000 08 00 00 00"
                       "6100 7400 2B00 6300 7200 6D00 3D00 3100") +
                       Bytes(214));

  RASDIALPARAMS stored{sizeof stored, u"Cdma", u"", u"", u"", u"", u""};
  BOOL has_password = FALSE;
  ASSERT_EQ(RasGetEntryDialParams(nullptr, &stored, &has_password), 0u);
  EXPECT_EQ((Texts{stored.szUserName, stored.szPassword}), (Texts{u"user", u"pass"}));
  EXPECT_THAT(TakeDialled(), ElementsAre(Texts{u"Cdma", u"#777", u"", u"user", u"pass", u""}));
}

TEST_F(RasManagerTest, DialsReportsDisconnectsAndRemoves) {
  EXPECT_EQ(tlvxGetRasStatus(), 0);
  ASSERT_EQ(Connect(), 0u);
  EXPECT_EQ(window_.TakeMessages(800).back(), (Message{0xCCCD, RASCS_ConnectDevice, 0}));
  EXPECT_EQ(tlvxGetRasStatus(), RASCS_ConnectDevice);
  EXPECT_EQ(window_.TakeMessages(kDialTime).back(), (Message{0xCCCD, 0x2000, 0}));
  EXPECT_EQ(tlvxGetRasStatus(), 0x2000);

  ExpectDisconnect(1, 0);
  EXPECT_EQ(ConnectionCount(), 0u);
  EXPECT_EQ(tlvxGetRasStatus(), 0);
  // Nothing is left to hang up, which still counts as success, but only after three looks of 200
  // ms.
  ExpectDisconnect(1, 600);

  // The entry is dialled again without being written again.
  MakeFail("RasSetEntryProperties", kAlways);
  // Every write of an entry now fails, so this passes only if Connect leaves the existing entry as
  // it is.
  ConnectFully();
  EXPECT_EQ(tlvxRemoveCERasManager(u"Cdma"), 1);
  EXPECT_EQ(ConnectionCount(), 0u);
  EXPECT_FALSE(HasEntry());
  EXPECT_EQ(tlvxGetRasStatus(), -1);
}

TEST_F(RasManagerTest, ASecondManagerAdoptsTheConnection) {
  // With a second connection in the list, the manager has to choose by name and cannot just take
  // the first.
  ConnectBehindItsBack(u"Other");
  ConnectFully();
  TakeDialled();
  ASSERT_EQ(tlvxCreateCERasManager(), 1);
  // A new manager knows of no connection until Connect comes upon it.
  EXPECT_EQ(tlvxGetRasStatus(), 0);
  // 183 is ERROR_ALREADY_EXISTS. The name matches in spite of its case, and the manager takes over
  // the connection's state without a dial.
  EXPECT_EQ(Connect(u"cDMA"), 183u);
  EXPECT_EQ(tlvxGetRasStatus(), 0x2000);
  EXPECT_THAT(TakeDialled(), ElementsAre());
}

TEST_F(RasManagerTest, OnlyAManagerWithAConnectionHangsUpOtherEntries) {
  ConnectBehindItsBack(u"Cdma");
  ConnectBehindItsBack(u"Other");
  ExpectDisconnect(1, 0);
  // The manager had dialled nothing itself, so only the named entry was hung up and Other remains.
  // After a Connect of its own, the same call below ends both.
  EXPECT_EQ(ConnectionCount(), 1u);

  ConnectFully();
  ExpectDisconnect(1, 0);
  EXPECT_EQ(ConnectionCount(), 0u);
}

TEST_F(RasManagerTest, BadTextsAreRefusedBeforeAnythingIsWritten) {
  // The longest entry name, modem, user, password and number, in the order of the arguments.
  const std::size_t limits[] = {20, 128, 256, 256, 128};
  const auto connect_with = [&](std::size_t index, const WCHAR* text) {
    const WCHAR* texts[] = {u"Cdma", u"m", u"u", u"p", u"1"};
    texts[index] = text;
    return tlvxRasDataConnect(texts[0], texts[1], texts[2], texts[3], texts[4], window_.handle());
  };
  for (std::size_t i = 0; i < std::size(limits); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(connect_with(i, nullptr), 87u);
    // One character over the limit gives 87, ERROR_INVALID_PARAMETER; below, a text of exactly the
    // limit is accepted.
    EXPECT_EQ(connect_with(i, std::u16string(limits[i] + 1, u'x').c_str()), 87u);
    EXPECT_FALSE(HasEntry());
    EXPECT_EQ(connect_with(i, std::u16string(limits[i], u'x').c_str()), 0u);
    // The accepted text has left a dial running. A new manager lets the next text start afresh.
    tlvxRemoveCERasManager(u"Cdma");
    tlvxCreateCERasManager();
  }
  EXPECT_EQ(tlvxRasDataDisconnect(nullptr), 0);
}

TEST_F(RasManagerTest, FailuresOfTheSystemReachTheCaller) {
  // Connect writes the entry more than once. With 0 the first write fails, with 1 the second, and
  // then the entry that the first one made must be gone again.
  for (const int writes_that_succeed : {0, 1}) {
    MakeFail("RasSetEntryProperties", 1, writes_that_succeed);
    EXPECT_EQ(Connect(), 610u);
    EXPECT_FALSE(HasEntry());
  }
  for (const char* call : {"RasSetEntryDialParams", "RasDial"}) {
    MakeFail(call);
    EXPECT_EQ(Connect(), DWORD{ERROR_GEN_FAILURE}) << call;
    EXPECT_EQ(ConnectionCount(), 0u);
  }

  SetDialError(ERROR_NO_ANSWER);
  // The dial has started, so the call succeeds; the error arrives later as the last number of the
  // message, 678 for ERROR_NO_ANSWER.
  EXPECT_EQ(Connect(), 0u);
  EXPECT_EQ(window_.TakeMessages(kDialTime).back(), (Message{0xCCCD, 0x2001, 678}));
  EXPECT_EQ(tlvxGetRasStatus(), 0x2001);
  ExpectDisconnect(1, 0);
  EXPECT_EQ(TakeHangUps().size(), 1u);
}

TEST_F(RasManagerTest, DisconnectTriesThreeTimesAndTellsTheTruth) {
  ConnectFully();
  MakeFail("RasHangUp", 2);
  // Two failed tries of 200 ms, then a third that succeeds at once.
  ExpectDisconnect(1, 400);

  for (const char* call : {"RasHangUp", "RasEnumConnections"}) {
    ConnectFully();
    MakeFail(call, kAlways);
    // All three tries fail, which makes 600 ms. A list that cannot be read must not pass for an
    // empty one, so RasEnumConnections gives the same result.
    ExpectDisconnect(0, 600);
    EXPECT_EQ(tlvxGetRasStatus(), 0x2000);
    MakeFail(call, 0);
    ExpectDisconnect(1, 0);
    EXPECT_EQ(ConnectionCount(), 0u);
  }
}

TEST_F(RasManagerTest, HangsUpEveryDialThatFails) {
  // One that fails on the way,
  SetDialError(ERROR_NO_ANSWER);
  ASSERT_EQ(Connect(), 0u);
  window_.TakeMessages(kDialTime);
  SetDialError(0);
  ConnectFully();
  // The failed dial was hung up by the time the next one was connected; otherwise it would still
  // hold the modem.
  EXPECT_EQ(TakeHangUps().size(), 1u);
  ExpectDisconnect(1, 0);
  TakeHangUps();

  // and one that the modem refuses at once, while another entry holds it.
  RASDIALPARAMS other = AddEntry(u"Other", u"CDMA Modem");
  HRASCONN holder = nullptr;
  ASSERT_EQ(RasDial(nullptr, nullptr, &other, 0, nullptr, &holder), 0u);
  EXPECT_EQ(Connect(), DWORD{ERROR_PORT_NOT_AVAILABLE});
  // RAS can hand out a connection even for a dial that it refuses, and that one has to be hung up
  // as well.
  EXPECT_EQ(TakeHangUps().size(), 1u);
  EXPECT_EQ(RasHangUp(holder), 0u);
  ConnectFully();
}

TEST_F(RasManagerTest, WaitsForASlowHangUpButNotForEver) {
  ConnectFully();
  SetHangUpTime(450);
  // The hang-up takes 450 ms and the call returns at 500, so it waits for the end instead of
  // trying again.
  ExpectDisconnect(1, 500);

  ConnectFully();
  SetHangUpTime(INFINITE);
  // The three tries account for 600 ms as before; the other 6000 go into waiting for a hang-up
  // that never ends.
  ExpectDisconnect(0, 6600);
}

TEST_F(RasManagerTest, SearchesTheNamesOfModemsOnly) {
  EXPECT_EQ(tlvxSearchModem(u"cdma"), 1);
  // The type decides what is a modem, whatever its case, so the first device is left out of the
  // search.
  SetRasDevices({{u"direct", u"Serial Cable"}, {u"Modem", u"Card"}, {u"MODEM", u"Air Link 2"}});
  // These texts are read-only, so a search that changed their case would crash.
  for (const WCHAR* text : {u"air", u"LINK", u"k 2", u"card"}) EXPECT_EQ(tlvxSearchModem(text), 1);
  // The first is in the name of a device that is no modem, the second is longer than the name
  // Card, and the third is a type, not a name.
  for (const WCHAR* text : {u"cable", u"cards", u"modem"}) EXPECT_EQ(tlvxSearchModem(text), 0);
  EXPECT_EQ(tlvxSearchModem(nullptr), 0);
  MakeFail("RasEnumDevices", kAlways);
  EXPECT_EQ(tlvxSearchModem(u"air"), 0);
}

}  // namespace
}  // namespace ov410::test
