/*
 * Drives the library's two exports, RasConnection and RasDisConnection, and checks the messages
 * that its window gets against the dials and hang-ups that the simulated system records. Each test
 * starts with one entry in the phone book and a freshly loaded library. Most steps let time pass
 * with TakeMessages or Sleep, so the expected lists follow from the one-second rhythm of the
 * status messages. Faults are armed by the name of the system call that is to fail.
 */
#include <ov410/cenorbelras.h>

#include "common/loaded_library.h"
#include "tests/dialup/phone_book.h"
#include "tests/support/test_window.h"
#include "wince/control/faults.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using namespace wince::control;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr WCHAR kLibrary[] = u"CeNorbelRas.dll";
constexpr Message kConnected{1624, 0, 0};
constexpr Message kHungUp{1625, 0, 0};
// The second number is the RAS state: 0x2000 is RASCS_Connected and 0x2001 is RASCS_Disconnected.
constexpr Message kLinkUp{1626, 0x2000, 0};
constexpr Message kLinkLost{1626, 0x2001, 0};

class RasConnectorTest : public TerminalTest {
 protected:
  RasConnectorTest() { AddEntry(u"`USB"); }

  int Connect(const TestWindow& window) {
    // The export is looked up at each call, because a test may have freed and reloaded the library
    // since the last one.
    return OV410_FIND_EXPORT(library_, RasConnection)(window.handle());
  }
  int Connect() { return Connect(window_); }
  int Disconnect() { return OV410_FIND_EXPORT(library_, RasDisConnection)(); }

  // Ends half a second after the first status.
  void ConnectFully() {
    ASSERT_EQ(Connect(), 1);
    ASSERT_THAT(window_.TakeMessages(kDialTime + 500), ElementsAre(kConnected, kLinkUp));
  }

  static void ExpectNothingLeft() {
    EXPECT_EQ(ConnectionCount(), 0u);
    EXPECT_EQ(RunningThreadCount(), 0u);
  }

  TestWindow window_;
  LoadedLibrary library_{kLibrary};
};

TEST_F(RasConnectorTest, DialsTheFirstOrdinaryEntryOrElseTheLast) {
  AddEntry(u"`Serial");
  ConnectFully();
  // Both names begin with a backquote, so neither counts as ordinary and the last one is taken.
  EXPECT_EQ(TakeDialled().at(0).at(0), u"`Serial");
  Disconnect();
  // Drops the messages of the first connection, as ConnectFully expects to see only its own.
  window_.TakeMessages();

  AddEntry(u"Depot");
  AddEntry(u"Office");
  ConnectFully();
  EXPECT_THAT(TakeDialled(),
              ElementsAre(Texts{u"Depot", u"1501", u"", u"kim", u"secret", u"depot"}));
}

TEST_F(RasConnectorTest, StartsNothingWithoutAnEntry) {
  for (const char* call :
       {"RasEnumEntries", "RasGetEntryProperties", "RasGetEntryDialParams", "CreateThread"}) {
    // Each of these calls is needed before the dial can start, so one failure is enough for a 0.
    MakeFail(call);
    EXPECT_EQ(Connect(), 0) << call;
  }
  RasDeleteEntry(nullptr, u"`USB");
  EXPECT_EQ(Connect(), 0);
  EXPECT_EQ(Disconnect(), 0);
  EXPECT_THAT(window_.TakeMessages(5000), IsEmpty());
  ExpectNothingLeft();
}

TEST_F(RasConnectorTest, ReportsEachSecondUntilItIsHungUp) {
  ConnectFully();
  // ConnectFully ended 500 ms after a status: 499 ms more make 999, and the next 2 pass the full
  // second.
  EXPECT_THAT(window_.TakeMessages(499), IsEmpty());
  EXPECT_THAT(window_.TakeMessages(2), ElementsAre(kLinkUp));
  MakeFail("RasGetConnectStatus");
  // Three statuses fall due in these 3000 ms. The failed query costs one of them and does not end
  // the monitor.
  EXPECT_THAT(window_.TakeMessages(3000), ElementsAre(kLinkUp, kLinkUp));

  EXPECT_EQ(Disconnect(), 0);
  ExpectNothingLeft();
  EXPECT_THAT(window_.TakeMessages(5000), ElementsAre(kHungUp));
}

TEST_F(RasConnectorTest, HangsUpALostLinkOnce) {
  ConnectFully();
  DropLinks();
  EXPECT_THAT(window_.TakeMessages(5000), ElementsAre(kLinkLost, kHungUp));
  ExpectNothingLeft();
  Disconnect();
  // The monitor has already hung up the lost link, so Disconnect must not do it a second time.
  EXPECT_EQ(TakeHangUps().size(), 1u);
}

TEST_F(RasConnectorTest, AFailedDialIsHungUpSilentlyAndLetsTheModemGo) {
  SetDialError(ERROR_NO_ANSWER);
  // The dial goes on after the call returns, so its failure cannot show in the result.
  EXPECT_EQ(Connect(), 1);
  EXPECT_THAT(window_.TakeMessages(5000), IsEmpty());
  EXPECT_EQ(TakeHangUps().size(), 1u);
  ExpectNothingLeft();

  SetDialError(0);
  // Works only if the failed dial no longer holds the modem.
  ConnectFully();
}

TEST_F(RasConnectorTest, KeepsAConnectionUntilAHangUpSucceeds) {
  ConnectFully();
  TakeDialled();
  MakeFail("RasHangUp", kAlways);
  // Gives 0 as after a success; the only sign of the failure is that kHungUp does not come.
  EXPECT_EQ(Disconnect(), 0);
  EXPECT_EQ(Connect(), 0);  // The modem is still held.
  EXPECT_THAT(window_.TakeMessages(1000), ElementsAre(kLinkUp));
  EXPECT_THAT(TakeDialled(), IsEmpty());

  MakeFail("RasHangUp", 0);
  EXPECT_EQ(Disconnect(), 0);
  EXPECT_THAT(window_.TakeMessages(5000), ElementsAre(kHungUp));
  // One try by each Disconnect and one by the Connect between them, which must drop the old
  // connection before it may dial.
  EXPECT_EQ(TakeHangUps().size(), 3u);
  ExpectNothingLeft();
}

TEST_F(RasConnectorTest, DisconnectingCancelsTheDialAtOnce) {
  // With 0 the call comes right behind Connect, with 700 in the middle of the dial.
  for (const DWORD into_the_dial : {0, 700}) {
    ASSERT_EQ(Connect(), 1);
    if (into_the_dial) Sleep(into_the_dial);
    const Stopwatch stopwatch;
    Disconnect();
    EXPECT_LE(stopwatch.Elapsed(), 1u);
    ExpectNothingLeft();
    EXPECT_THAT(window_.TakeMessages(5000), ElementsAre(kHungUp));
  }
}

TEST_F(RasConnectorTest, ASecondCallReplacesTheFirst) {
  TestWindow second;
  for (const DWORD pause : {700, 2500}) {
    ASSERT_EQ(Connect(), 1);
    window_.TakeMessages(pause);
    ASSERT_EQ(Connect(second), 1);
    // The hang-up of the first connection is reported to the new window too, ahead of its own
    // messages.
    EXPECT_THAT(second.TakeMessages(kDialTime + 1500),
                ElementsAre(kHungUp, kConnected, kLinkUp, kLinkUp));
    EXPECT_THAT(window_.TakeMessages(), IsEmpty());
    Disconnect();
    ExpectNothingLeft();
    second.TakeMessages();
  }
}

TEST_F(RasConnectorTest, DisconnectingAtAnyMomentAndUnloadingLeavesNothing) {
  const std::size_t handles = OpenHandleCount();
  for (DWORD round = 0; round < 100; ++round) {
    ASSERT_EQ(Connect(), 1);
    // The rounds cover 0 to 4950 ms in steps of 50, from before the dial gets going until well
    // after the link is up.
    if (round > 0) Sleep(round * 50);
    Disconnect();
    library_.Free();
    // A thread still running in the library would keep it loaded, or crash once its code is gone.
    ASSERT_FALSE(IsLibraryLoaded(kLibrary));
    ExpectNothingLeft();
    library_ = LoadedLibrary(kLibrary);
  }
  EXPECT_EQ(OpenHandleCount(), handles);
}

// The dial and the monitor hold the library, which keeps the link until the process exits.
TEST_F(RasConnectorTest, FreedWhileDiallingItStaysAndKeepsTheLink) {
  // The library stays loaded from here on, so this runs in a process of its own.
  InChildProcess([this] {
    ASSERT_EQ(Connect(), 1);
    EXPECT_TRUE(library_.Free());
    EXPECT_TRUE(IsLibraryLoaded(kLibrary));
    EXPECT_THAT(window_.TakeMessages(kDialTime + 1500), ElementsAre(kConnected, kLinkUp, kLinkUp));
    EXPECT_EQ(ConnectionCount(), 1u);
  });
}

TEST_F(RasConnectorTest, TheProcessCanExitWhileDiallingOrConnected) {
  for (const DWORD pause : {700, 2500}) {
    InChildProcess([&] {
      ASSERT_EQ(Connect(), 1);
      Sleep(pause);
    });
  }
}

}  // namespace
}  // namespace ov410::test
