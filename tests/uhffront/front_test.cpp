// OV_UHF on both back ends, and the loading and unloading of the serial one.

#include <ov410/ov410uhf.h>
#include <ov410/ov_uhf.h>

#include "common/loaded_library.h"
#include "simulator/tag_field.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/uhfserial/scripted_module.h"
#include "wince/control/faults.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using namespace wince::control;
using testing::ElementsAre;
using testing::IsEmpty;

using Texts = std::vector<std::u16string>;

constexpr WCHAR kSerial[] = u"OV410UHF.dll";
constexpr WCHAR kRadio[] = u"OVKSUHF.dll";

// An application that fetches each text as it is announced.
class Application {
 public:
  Application() {
    window_.OnMessage([this](const Message& message) {
      if (message.id == 2634 || message.id == 2635) texts_.push_back(TextOf(OV_UHF_GET_RESULT));
    });
  }

  HWND window() const { return window_.handle(); }

  bool Open() { return OV_UHF_HWND(window()) && OV_UHF_Open(); }
  // Power comes first because opening without a loaded back end does nothing; && stops at the
  // first step that fails.
  bool Start() { return OV_UHF_PowerON() && Open(); }

  // Pumps for the full time even if texts come early, so an empty or exact result also shows that
  // nothing more followed.
  Texts TakeTexts(DWORD milliseconds = 1000) {
    PumpFor(milliseconds);
    return std::exchange(texts_, {});
  }

  // Returns as soon as there are enough texts. Those left from before count too, so more than
  // `count` can come back, and fewer after a timeout.
  Texts AwaitTexts(std::size_t count) {
    EXPECT_TRUE(PumpUntil([&] { return texts_.size() >= count; }));
    return std::exchange(texts_, {});
  }

 private:
  TestWindow window_;
  Texts texts_;
};

// Holds only once the test's own background threads are joined as well, since the thread count
// must be 0.
void ExpectNothingLeft() {
  EXPECT_FALSE(IsLibraryLoaded(kSerial));
  EXPECT_FALSE(IsLibraryLoaded(kRadio));
  EXPECT_FALSE(SettingsOfPort(9));
  EXPECT_EQ(RunningThreadCount(), 0u);
}

class FrontTest : public TerminalTest {
 protected:
  Application application_;
};

TEST_F(FrontTest, DoesNothingWithoutABackEnd) {
  EXPECT_EQ(OV_UHF_Open(), 0);
  EXPECT_EQ(OV_UHF_PowerOFF(), 0);
  EXPECT_EQ(TakeBoardTrace(), "");

  // With or without a module, a library that cannot be loaded leaves the front with no back end,
  // so each call gives 0.
  for (const bool has_module : {false, true}) {
    if (has_module) AttachModule();
    MakeFail("LoadLibraryW", kAlways);
    EXPECT_EQ(OV_UHF_PowerON(), 0);
    EXPECT_EQ(OV_UHF_Open(), 0);
    EXPECT_EQ(OV_UHF_PowerOFF(), 0);
  }
}

// Any other library shows which was taken: this one lacks the radio's exports.
TEST_F(FrontTest, TakesABackEndFromTheApplicationsFolderBeforeTheSystems) {
  const std::filesystem::path application = HostPathOf(u"\\Application");
  const std::filesystem::path built = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  std::filesystem::create_symlink(built.parent_path() / "lib" / "libOV410UHF.so",
                                  application / "libOVKSUHF.so");
  EXPECT_EQ(OV_UHF_PowerON(), 0);
  EXPECT_FALSE(IsLibraryLoaded(kRadio));
  EXPECT_EQ(OV_UHF_PowerOFF(), 1);

  // With the link gone, the search no longer stops at the application's folder and finds the real
  // radio library.
  std::filesystem::remove(application / "libOVKSUHF.so");
  EXPECT_EQ(OV_UHF_PowerON(), 1);
  EXPECT_TRUE(IsLibraryLoaded(kRadio));
}

TEST_F(FrontTest, SuppliesTheModuleAsTheBoardIsLaidOut) {
  AttachModule();
  SetBoardVersion(u"OG");
  TestWindow window;
  const Stopwatch stopwatch;
  // INFINITE stands for "not dispatched", so the check for 0 fails if the power-on never handles
  // the waiting message.
  DWORD dispatched_at = INFINITE;
  window.OnMessage([&](const Message&) { dispatched_at = stopwatch.Elapsed(); });
  PostMessageW(window.handle(), WM_USER, 0, 0);
  EXPECT_NE(OV_UHF_PowerON(), 0);
  // The posted message must be handled before virtual time moves, while the whole power-on takes
  // exactly 3100 ms. A power-on that merely slept would leave the application's window unserved.
  EXPECT_EQ(dispatched_at, 0u);
  EXPECT_EQ(stopwatch.Elapsed(), 3100u);
  EXPECT_EQ(TakeBoardTrace(), "804:2 25 27");

  SetModuleValue(u"4", 1);
  EXPECT_NE(OV_UHF_PowerON(), 0);
  EXPECT_EQ(TakeBoardTrace(), "804:2 25 25 25 27 25 27");
}

TEST_F(FrontTest, RunsAContinuousInventoryOnTheSerialModule) {
  const auto module = AttachModule();
  module->Expect(kReadContinuously, kFirstTag + kSecondTag + kFirstTag, 20);
  // The literal is split after its escape because a hexadecimal escape takes in every hex digit
  // that follows, and the two F's would become part of it.
  module->Expect(Ascii("#"),
                 Frame(0x04,
                       "\xAE"
                       "FF",
                       0xAE),
                 20);

  ASSERT_TRUE(application_.Start());
  OV_UHF_ReadEPC_Continuous();
  EXPECT_THAT(application_.TakeTexts(),
              ElementsAre(u"1000AAAA0001", u"1000AAAA0002", u"1000AAAA0001"));
  OV_UHF_Stop();
  EXPECT_THAT(application_.TakeTexts(), ElementsAre(u"Multi Read Stop"));
  // The first wake is the power-on's probe. Opening sends a wake and the version query, and the
  // read sends a wake and its command; the stop goes out without a wake.
  EXPECT_EQ(module->TakeWritten(),
            kWake + kWake + kVersionQuery + kWake + kReadContinuously + Ascii("#"));

  // Discards the calls made since the start, so that the next trace holds those of the power-off
  // alone.
  TakeBoardTrace();
  EXPECT_EQ(OV_UHF_PowerOFF(), 1);
  EXPECT_EQ(TakeBoardTrace(), "20 23");
  EXPECT_EQ(OV_UHF_PowerOFF(), 0);
  ExpectNothingLeft();
}

TEST_F(FrontTest, RunsAContinuousInventoryOnTheRadio) {
  ASSERT_TRUE(application_.Start());
  OV_UHF_ReadEPC_Continuous();
  Texts texts = application_.AwaitTexts(4);
  // The inventory runs on while texts are collected, so a fifth may already be there. The fourth
  // repeats the first because the round starts again after three tags.
  texts.resize(4);
  EXPECT_THAT(texts, ElementsAre(u"3000303402420C41000000000001", u"3000303402420C41000000000002",
                                 u"3000303402420C41000000000003", u"3000303402420C41000000000001"));
  OV_UHF_Stop();
  // Tags read before the stop took effect may still be announced along with it, so the list is not
  // fixed; after that there must be silence.
  EXPECT_THAT(application_.TakeTexts(), testing::Contains(u"Multi Read Stop"));
  EXPECT_THAT(application_.TakeTexts(), IsEmpty());
  EXPECT_EQ(OV_UHF_PowerOFF(), 1);
  ExpectNothingLeft();
}

TEST_F(FrontTest, WritesReadsLocksAndKillsATagOverTheRadio) {
  constexpr WCHAR kTag[] = u"303402420C41000000000002";
  constexpr WCHAR kAccess[] = u"22222222";
  const auto outcome = [&](int started) {
    EXPECT_EQ(started, 1);
    // at(0) throws if no text was announced, so a missing answer fails the test at once.
    return application_.TakeTexts().at(0);
  };
  ASSERT_TRUE(application_.Start());

  // Fills the reserved bank from word 0: the first two words become the kill password 11111111,
  // the next two the access password 22222222. The lock and the kill below depend on both.
  EXPECT_EQ(outcome(OV_UHF_BankSelectWrite_TagSelect('0', 0, u"1111111122222222", kTag, nullptr)),
            u"Success");
  EXPECT_EQ(outcome(OV_UHF_Lock_TagSelect(0, 0, 0, 0, 1, kAccess, kTag)), u"Success");
  EXPECT_EQ(outcome(OV_UHF_BankSelectWrite_TagSelect('3', 1, u"DEAD", kTag, nullptr)),
            u"Memory Locked");
  EXPECT_EQ(outcome(OV_UHF_BankSelectWrite_TagSelect('3', 1, u"BEEF", kTag, kAccess)), u"Success");
  // The lock stops writing but not reading: word 0 is still 0000 and word 1 holds BEEF, even
  // without the password.
  EXPECT_EQ(outcome(OV_UHF_BankSelectRead_TagSelect('3', 0, 2, kTag, nullptr)), u"0000BEEF");
  EXPECT_EQ(outcome(OV_UHF_TagKill_TagSelect(u"11111111", kTag)), u"Success");
  EXPECT_TRUE(simulator::TheTagField().At(1).killed());

  // The radio back end refuses these three calls and announces nothing, whereas the serial one
  // turns them into commands.
  EXPECT_EQ(OV_UHF_READ_USER_MEMORY(0, 1), 0);
  EXPECT_EQ(OV_UHF_WRITE_USER_MEMORY(0, u"BEEF"), 0);
  EXPECT_EQ(OV_UHF_LOCK_USER_MEMORY(1, 1), 0);
  EXPECT_THAT(application_.TakeTexts(), IsEmpty());
}

TEST_F(FrontTest, EachCallReachesItsOperationWithItsArguments) {
  const auto module = AttachModule();
  ASSERT_TRUE(application_.Start());
  EXPECT_EQ(OV_UHF_IsOpen(), 1);
  EXPECT_EQ(TextOf(OV_UHF_GetLibVersion), u"0852");
  module->TakeWrites();

  const auto payload = [&](int result) {
    EXPECT_EQ(result, 1);
    // Write 0 is the wake and write 1 the command frame, whose two leading and two trailing bytes
    // are cut off. Taking the writes empties the record, so the index holds for the next call too.
    const Bytes frame = module->TakeWrites().at(1).bytes;
    return std::string(frame.begin() + 2, frame.end() - 2);
  };
  EXPECT_EQ(payload(OV_UHF_ReadUID('e')), "`e");
  // The tag is selected by a mask on bank 1 from bit 32, where the EPC begins after the CRC and PC
  // words.
  EXPECT_EQ(payload(OV_UHF_ReadUID_TagSelect('j', u"AA")), "`j 1 32 AA");
  EXPECT_EQ(payload(OV_UHF_BankSelectRead('1', 2, 3, u"BB")), "`r 1 2 3 BB");
  EXPECT_EQ(payload(OV_UHF_BankSelectWrite('1', 2, u"CC", u"BB")), "`w 1 2 CC BB");
  EXPECT_EQ(payload(OV_UHF_READ_USER_MEMORY(1, 2)), "`c 1 2");
  EXPECT_EQ(payload(OV_UHF_WRITE_USER_MEMORY(1, u"CC")), "`d 1 CC");
  EXPECT_EQ(payload(OV_UHF_LOCK_USER_MEMORY(1, 2)), "`n 1 2");
  // The flags select 0x200, 0x080, 0x020, 0x008 and 0x002 in turn, so 1, 0, 1, 0, 0 gives 0x220.
  // Locking repeats the mask as the action; unlocking sends 0000.
  EXPECT_EQ(payload(OV_UHF_Lock(1, 0, 1, 0, 0, u"BB")), "`l 0220 0220 BB");
  EXPECT_EQ(payload(OV_UHF_UnLock(0, 1, 1, 0, 1, u"BB")), "`l 00a2 0000 BB");
  // The call takes the password before the tag, but the command carries the tag first.
  EXPECT_EQ(payload(OV_UHF_UnLock_TagSelect(0, 0, 0, 1, 0, u"BB", u"AA")), "`z 0008 0000 AA BB");
  // Target 3 covers the bit pair 0x0030. With 0 just its lower, permanent bit is set, 0x0010; with
  // 1, as for target 4 below, both bits are, 0x000c.
  EXPECT_EQ(payload(OV_UHF_Permalock(3, 0, u"BB")), "`l 0030 0010 BB");
  EXPECT_EQ(payload(OV_UHF_Permalock_TagSelect(4, 1, u"BB", u"AA")), "`z 000c 000c AA BB");
  EXPECT_EQ(payload(OV_UHF_TagKill(u"BB")), "`k BB");
  EXPECT_EQ(payload(OV_UHF_GET_ControlValue('p', nullptr)), "mp");
  EXPECT_EQ(payload(OV_UHF_SET_QValue(4)), "lq 4");
  EXPECT_EQ(payload(OV_UHF_SET_PowerControl(7)), "lp 7");
  EXPECT_EQ(payload(OV_UHF_SET_BuzzerOnOff(1)), "lb 1");
  EXPECT_EQ(payload(OV_UHF_SET_Session('2')), "ls 2");
  EXPECT_EQ(payload(OV_UHF_SET_LBT_Time(70)), "lg 70");
  // 0x1FF is 511, but 255 goes out, the largest value of eight bits.
  EXPECT_EQ(payload(OV_UHF_SET_LBT_CHState(0x1FF)), "lr 255");
  EXPECT_EQ(payload(OV_UHF_SET_Timeout(5)), "lt 5");
  EXPECT_EQ(payload(OV_UHF_SET_ContinueModeONOFF(1)), "lc 1");
  EXPECT_EQ(payload(OV_UHF_SET_Default()), "ld");
  OV_UHF_Close();
  EXPECT_EQ(OV_UHF_IsOpen(), 0);
}

TEST_F(FrontTest, ASecondPowerOnFindsTheModuleAgainAndLeaksNothing) {
  ASSERT_TRUE(application_.Start());
  AttachModule();
  // The first start found no module and took the radio. This one must look again, let the radio go
  // and load the serial library.
  ASSERT_TRUE(application_.Start());
  EXPECT_FALSE(IsLibraryLoaded(kRadio));

  EXPECT_NE(OV_UHF_PowerON(), 0);
  EXPECT_EQ(TextOf(OV_UHF_GetLibVersion), u"0852");
  ASSERT_EQ(OV_UHF_Open(), 1);
  OV_UHF_SET_Default();
  EXPECT_THAT(application_.TakeTexts(), ElementsAre(u"OK"));  // The window is still registered.
  OV_UHF_PowerOFF();
  ExpectNothingLeft();
}

TEST_F(FrontTest, PowerOffOrClosingEndsARunningRead) {
  AttachModule()->Always(kReadContinuously, kFirstTag + Hex("7E 0E A0"));
  // Counted before the first round, so that a handle lost in even one of the hundred rounds shows
  // at the end.
  const std::size_t handles = OpenHandleCount();
  for (int round = 0; round < 100; ++round) {
    ASSERT_TRUE(application_.Start());
    ASSERT_EQ(OV_UHF_ReadEPC_Continuous(), 1);
    // Alternates between 0 and 1 ms, so that the end meets the read at different points.
    Sleep(round % 2);
    EXPECT_EQ(OV_UHF_PowerOFF(), 1);

    // The same again without the front: the library is loaded directly, and closing alone must end
    // the read before the library is freed.
    LoadedLibrary serial(kSerial);
    ASSERT_EQ(OV410_FIND_EXPORT(serial, OV410UHF_Open)(), 1);
    ASSERT_EQ(OV410_FIND_EXPORT(serial, OV410UHF_ReadEPC_Continuous)(), 1);
    Sleep(round % 2);
    OV410_FIND_EXPORT(serial, OV410UHF_Close)();
    serial.Free();

    ExpectNothingLeft();
    PumpFor(600);  // A battery timer that was left would call into nothing.
  }
  EXPECT_EQ(OpenHandleCount(), handles);
}

TEST_F(FrontTest, AWindowProcedureCanPowerOffInTheMiddleOfACall) {
  AttachModule();
  ASSERT_TRUE(application_.Start());
  TestWindow window;
  window.OnMessage([](const Message&) { EXPECT_EQ(OV_UHF_PowerOFF(), 1); });
  // A message sent from another thread is delivered only when this thread handles messages, which
  // it does while waiting inside the read call. The power-off thus runs within that call, which
  // must then give 0.
  InBackground sender([&] { SendMessageW(window.handle(), WM_USER, 0, 0); });
  EXPECT_EQ(OV_UHF_ReadEPC_Continuous(), 0);
  sender.Join();
  ExpectNothingLeft();
}

// The reading thread holds the library, which stays, whole, until the process exits.
TEST_F(FrontTest, FreedInTheMiddleOfAReadTheSerialLibraryReadsOn) {
  // The library cannot be unloaded while its thread runs, so a child process takes it along when
  // it exits.
  InChildProcess([this] {
    AttachModule()->Always(kReadContinuously, kFirstTag + Hex("7E 0E A0"));
    LoadedLibrary serial(kSerial);
    OV410_FIND_EXPORT(serial, OV410UHF_HWND)(application_.window());
    ASSERT_EQ(OV410_FIND_EXPORT(serial, OV410UHF_Open)(), 1);
    ASSERT_EQ(OV410_FIND_EXPORT(serial, OV410UHF_ReadEPC_Continuous)(), 1);
    EXPECT_TRUE(serial.Free());
    EXPECT_TRUE(IsLibraryLoaded(kSerial));
    EXPECT_THAT(application_.TakeTexts(), testing::Not(IsEmpty()));
  });
}

TEST_F(FrontTest, TheProcessCanExitInTheMiddleOfARead) {
  for (const bool has_module : {false, true}) {
    InChildProcess([&] {
      if (has_module) AttachModule()->Always(kReadContinuously, kFirstTag + Hex("7E 0E A0"));
      ASSERT_TRUE(application_.Start());
      OV_UHF_ReadEPC_Continuous();
      // Waiting for one text makes sure that the read is under way when the child exits, without a
      // stop or power-off.
      application_.AwaitTexts(1);
    });
  }
}

// This one takes the module's three seconds of real time.
TEST_F(RealTimeTest, TheFrontRunsAnInventoryOverAPseudoTerminal) {
  PseudoTerminal line(9);
  Application application;

  // A busy host can make this end of the line miss the probe's 100 ms.
  for (int tries = 0; tries < 5 && !IsLibraryLoaded(kSerial); ++tries) {
    // Plays the module for one probe, answering the wake with a ping. If the answer comes too
    // late, the serial library is not loaded and the next try probes again. The thread is joined
    // at the end of each try, so two never read the line at once.
    const InBackground module([&] {
      if (line.Receive(1, 30'000) == kWake) line.Send(kPing);
    });
    OV_UHF_PowerON();
  }
  // Only opens, because the loop above has already powered on.
  ASSERT_TRUE(application.Open());
  ASSERT_EQ(OV_UHF_ReadEPC_Continuous(), 1);
  // The probe's wake was consumed in the loop, so these 14 bytes come from the opening and the
  // read alone.
  ASSERT_EQ(line.Receive(14), kWake + kVersionQuery + kWake + kReadContinuously);

  line.Send(kFirstTag);
  EXPECT_THAT(application.AwaitTexts(1), ElementsAre(u"1000AAAA0001"));
  line.Send(kSecondTag);
  EXPECT_THAT(application.AwaitTexts(1), ElementsAre(u"1000AAAA0002"));

  OV_UHF_Stop();
  EXPECT_EQ(line.Receive(1), Ascii("#"));
  line.Send(Frame(0x04,
                  "\xAE"
                  "FF",
                  0xAE));
  EXPECT_THAT(application.AwaitTexts(1), ElementsAre(u"Multi Read Stop"));
  EXPECT_EQ(OV_UHF_PowerOFF(), 1);
  ExpectNothingLeft();
}

}  // namespace
}  // namespace ov410::test
