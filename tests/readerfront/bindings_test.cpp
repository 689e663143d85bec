/*
 * Checks the rf exports of the reader front against two simulated modules: kind m, whose frames
 * are traced by kwan_, and kind n, whose host library calls are recorded by PzdrfidRadio. Connect
 * fits and selects a kind, after which the same exports serve both. The Binding tests cover what
 * the kinds share; the Kwan and HostRadio tests cover the traffic, limits, retries and timing of
 * one kind.
 */
#include "tests/readerfront/front_test.h"
#include "wince/control/faults.h"

namespace ov410::test {
namespace {

using simulator::PzdrfidRadio;
using simulator::TheTagField;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using wince::control::MakeFail;
using HostRadio = ConnectedTest;
using Kwan = ConnectedTest;

// Each test body runs once for either kind, so results in which the kinds differ need a case on
// GetParam().
class Binding : public ConnectedTest, public testing::WithParamInterface<char> {};
INSTANTIATE_TEST_SUITE_P(ReaderFront, Binding, testing::Values('m', 'n'), KindName);

TEST_P(Binding, WritesReadsLocksAndKillsATag) {
  TheTagField().Place({simulator::Tag(Bytes(12))});
  Connect(GetParam());
  const Bytes epc = Hex("0102030405060708090A0B0C");
  EXPECT_EQ(rfWriteID((Hex("01 0C") + epc).data(), 0), 1);
  // The second byte asks for a length of 12. On return the first byte holds the length and the EPC
  // starts at the second, over the request, which is why the length is set again before the next
  // call.
  Bytes id = Hex("00 0C") + Bytes(11);
  EXPECT_EQ(rfReadID(id.data(), nullptr), 1);
  EXPECT_EQ(id, Hex("0C") + epc);
  id[1] = 8;
  EXPECT_EQ(rfReadID(id.data(), nullptr), 0);  // The CRC covers more than that.

  // The address counts words and the length bytes: 13 bytes from word 1 fill bytes 2 to 14, and
  // byte 15 reads as zero.
  EXPECT_EQ(rfWriteTagMemory(3, 1, 13, (epc + Hex("0D")).data()), 1);
  Bytes user(17);
  EXPECT_EQ(rfReadUserData(user.data(), 16), 1);
  EXPECT_EQ(user, Hex("10 0000") + epc + Hex("0D00"));
  // A tag has memory banks 0 to 3 only.
  EXPECT_EQ(rfWriteTagMemory(9, 0, 2, epc.data()), 0);

  const TagAccessRecord stored{{0x11, 0x22, 0x33, 0x44}};
  // Kind m takes the password for unlocking and killing in reverse byte order, though it is
  // written in plain order. Locking takes it as written in both kinds.
  const TagAccessRecord presented =
      GetParam() == 'm' ? TagAccessRecord{{0x44, 0x33, 0x22, 0x11}} : stored;
  // Reads the same in both directions, so byte order does not matter for it.
  const TagAccessRecord access{{0x55, 0x66, 0x66, 0x55}};
  EXPECT_EQ(rfWriteKillCode(&stored), 1);
  EXPECT_EQ(rfWriteAccessCode(&stored), 1);
  EXPECT_EQ(rfLockTagMemory(0, 0, 0, 0, 0, 0, 0, 0, 1, 0, &stored), 1);
  // The refusal proves that the lock took effect, and the same write after unlocking proves that
  // it was lifted.
  EXPECT_EQ(rfWriteUserData(user.data(), 2), 0);
  EXPECT_EQ(rfUnLockUserData(&presented), 1);
  EXPECT_EQ(rfWriteUserData(user.data(), 2), 1);
  EXPECT_EQ(rfWriteAccessCode(&access), 1);
  EXPECT_EQ(rfKillTag(&presented), 1);
  EXPECT_TRUE(TheTagField().At(0).killed());
}

TEST_P(Binding, ReportsOnlyTagsThatBeginWithTheMask) {
  Connect(GetParam());
  const Bytes mask = Hex("3000303402420C41000000000002");
  // The tag is read again and again during the 500, but reported once.
  rfSetDuplicationCheck(1);
  EXPECT_EQ(rfSelectReadPortalID(OnTag, mask.data(), mask.size(), 0), 1);
  EXPECT_THAT(TakeTags(500), ElementsAre(ToHex(mask)));
}

TEST_P(Binding, ReadsCodesAndComparesTheEpcWithAPrefix) {
  TheTagField().Place({simulator::Tag(Hex("0102030405060708090A0B0C"))});
  Connect(GetParam());
  const TagAccessRecord password{{0x11, 0x22, 0x33, 0x44}};
  EXPECT_EQ(rfWriteAccessCode(&password), 1);
  Bytes code(4);
  // Success is the number of bytes for kind m and 1 for kind n, so a caller should not compare it
  // with 1.
  EXPECT_EQ(rfReadAccessCode(code.data()), GetParam() == 'm' ? 4 : 1);
  EXPECT_EQ(code, Hex("11223344"));
  Bytes tid(4);
  EXPECT_EQ(rfReadTagMemory(2, 0, 4, tid.data()), 1);
  EXPECT_EQ(rfReadTIDCode(code.data()), 1);
  EXPECT_EQ(code, tid);

  const Bytes prefix = Hex("3000 0102 0304");
  EXPECT_EQ(rfSelectEpcRead(prefix.data(), 3, code.data(), 4), 1);
  EXPECT_EQ(code, Hex("3000 0102"));
  EXPECT_EQ(rfSelectEpcRead(prefix.data(), 6, code.data(), 4), 0);
  // The comparison starts at the word 3000 in front of the EPC, so a prefix beginning with the EPC
  // itself does not match.
  EXPECT_EQ(rfSelectEpcRead(prefix.data() + 2, 2, code.data(), 4), 0);
}

TEST_F(Kwan, PassesOnItsSettings) {
  Connect('m');
  EXPECT_EQ(rfIsPort(), 0);
  EXPECT_EQ(rfSetPowerLevel(40), 1);
  EXPECT_EQ(rfGetPowerLevel(), -1);
  // Only the low byte counts: 0x10A is set as 0x0A, the 10 found in the status below. The refused
  // 32 leaves it in force.
  EXPECT_EQ(rfSetPowerLevel(0x10A), 1);
  EXPECT_EQ(rfSetPowerLevel(32), 0);
  ReaderStatusRecord record{};
  EXPECT_EQ(rfGetReaderStatus(&record), 1);
  EXPECT_EQ(record.power_level, 10);
  EXPECT_STREQ(record.version, "KWAN-210 : v1.5.0 LIB:1.3.4");
  EXPECT_EQ(rfCfgSetGen2QValue(9), 1);
  EXPECT_EQ(rfCfgGetGen2QValue(), 9);

  // Empties the trace first, so that the result holds the frames of this one call.
  const auto trace_of = [&](auto call, auto... arguments) {
    kwan_->TakeTrace();
    call(arguments...);
    return kwan_->TakeTrace();
  };
  EXPECT_EQ(trace_of(rfWriteReaderRegister, 0x96), "705=96 707=0");
  EXPECT_EQ(trace_of(rfCfgNoModulation, 1), "#23");
  EXPECT_EQ(trace_of(rfCfgNoModulation, 0), "#24");
  // Frequencies are sent in tenths: 920.0 becomes 9200, which is 23F0, and 920.5 becomes 23F5.
  EXPECT_THAT(trace_of(rfCfgSetFrequency, 920.0, 920.5, 0.5, 1),
              testing::AllOf(HasSubstr("C03=3C23F0"), HasSubstr("C03=3C23F5")));
  EXPECT_THAT(trace_of(rfCfgModulation, 1), HasSubstr("#15"));
  EXPECT_THAT(trace_of(rfCfgModulation, 0), HasSubstr("abort"));

  // The library's function is looked up by name at the time of the call, and a failed lookup is
  // reported as 0.
  MakeFail("GetProcAddressW");
  EXPECT_EQ(rfWriteReaderRegister(1), 0);
}

TEST_F(Kwan, StartsAFailedTransferOverAndRefusesAnOversizedOne) {
  Connect('m');
  const Bytes data(561, 0xA5);
  kwan_->TakeTrace();
  EXPECT_EQ(rfWriteTagMemory(3, 0, 561, data.data()), 0);
  EXPECT_EQ(rfWriteUserData(data.data(), 513), 0);
  EXPECT_EQ(rfWriteID(Hex("02 02 A1A2").data(), 0), 0);
  // Oversized requests are refused before a single frame is sent.
  EXPECT_EQ(kwan_->TakeTrace(), "");

  // The library itself tries each read 8 times, and the front makes 5 passes.
  Bytes buffer(2);
  // 8 times 5 makes 40 tries, so 39 misses leave just the last one to succeed, and 40 use them all
  // up.
  kwan_->MissAccesses(39);
  EXPECT_EQ(rfReadTagMemory(1, 1, 2, buffer.data()), 1);
  kwan_->MissAccesses(40);
  EXPECT_EQ(rfReadTagMemory(1, 2, 2, buffer.data()), 0);
  // Still the word from the first reading: a failed one leaves the buffer alone.
  EXPECT_EQ(buffer, Hex("3000"));
}

TEST_F(Kwan, RestartsACallbackReadingFromItsFirstTagOn) {
  TheTagField().Place({});
  Connect('m');
  const Stopwatch stopwatch;
  // Returns the time since the stopwatch was started, not since this call, or 0 if the frame does
  // not come within 3000. Each look empties the trace, so an older frame is not found again.
  const auto time_of_next = [&](const char* frame) {
    const auto seen = [&] { return kwan_->TakeTrace().find(frame) != std::string::npos; };
    kwan_->TakeTrace();
    return PumpUntil(seen, 3000) ? stopwatch.Elapsed() : 0;
  };
  rfReadPortalID(OnTag, 50);
  // This wait uses up 3000 without a restart, since no tag has been seen. The tag is then placed
  // at 3000; the abort follows at 4000, the new start 200 later and the next abort 2000 after
  // that.
  EXPECT_EQ(time_of_next("abort"), 0u);
  TheTagField().Place({simulator::Tag(Bytes(12))});
  constexpr DWORD kTimeForFrames = 20;
  EXPECT_NEAR(time_of_next("abort"), 4000, kTimeForFrames);
  EXPECT_NEAR(time_of_next("#15"), 4200, kTimeForFrames);
  EXPECT_NEAR(time_of_next("abort"), 6200, kTimeForFrames);

  rfStopPortalID();
  TestWindow window;
  rfReadPortalIDHWND(window.handle(), 0);
  // A reading that reports to a window is not restarted, even with a tag in the field.
  EXPECT_EQ(time_of_next("abort"), 0u);
  Bytes slot(15);
  rfTagIDMessageReturn(slot.data());
  // 0E is 14, the length of the word 3000 and the 12 bytes of EPC behind it.
  EXPECT_EQ(slot, Hex("0E 3000") + Bytes(12));
}

TEST_F(Kwan, KeepsItsLibraryWhileAWindowProcedureDisconnectsInsideAWait) {
  Connect('m');
  EXPECT_EQ(rfSetPowerLevel(60), 1);
  EXPECT_EQ(kwan_->RegisterValue(0x706), 330u);
  TestWindow window;
  window.OnMessage([](const Message&) { rfDisConnection(); });
  // Posted beforehand, so that it is dispatched while the next call waits for the module and pumps
  // messages. The disconnection then comes in the middle of that call, which must still return,
  // with -1, and leave the front able to connect again.
  PostMessageW(window.handle(), WM_USER, 0, 0);
  BYTE password[4];
  EXPECT_EQ(rfReadKillCode(password), -1);
  EXPECT_EQ(rfConnection(), 1);
}

TEST_F(HostRadio, RefusesAnUnknownLockAndCopiesNoMoreThanWasAskedFor) {
  Connect('n');
  PzdrfidRadio().TakeCalls();
  const TagAccessRecord password{};
  // The value 7 is no known lock action, and it must be refused before the radio is called.
  EXPECT_EQ(rfLockTagMemory(0, 0, 0, 0, 7, 0, 0, 0, 0, 0, &password), 0);
  EXPECT_THAT(PzdrfidRadio().TakeCalls(), IsEmpty());

  PzdrfidRadio().Change([](auto& state) {
    // The scripted answer carries four bytes of data though two are asked for; the other two must
    // not reach the buffer.
    state.scripted_operations = {Hex("01 00 0600 0400 0000  00000000 C2000000 00000000 A1A2A3A4")};
  });
  Bytes buffer(4);
  EXPECT_EQ(rfReadTagMemory(3, 0, 2, buffer.data()), 1);
  EXPECT_EQ(buffer, Hex("A1A2 0000"));
}

TEST_F(HostRadio, MakesTheHostCallsOfEachExport) {
  // Static, so that the lambdas can use it without a capture and still convert to plain function
  // pointers.
  static const TagAccessRecord password{{0x11, 0x22, 0x33, 0x44}};
  // The result alone does not tell what happened: switching the carrier wave gives 0 after a host
  // call, and power level 32 gives 0 without one. So the calls are compared as well.
  const struct {
    int (*call)();
    int result;
    std::vector<std::string> calls;
  } cases[] = {
      {[] { return rfCfgSetRegion(1); }, 1, {"RFID_MacSetRegion 1"}},
      {rfCfgGetRegion, 1, {"RFID_MacGetRegion"}},
      {[] { return rfCfgCarrierWave(1); }, 0, {"RFID_RadioTurnCarrierWaveOn"}},
      {[] { return rfCfgCarrierWave(0); }, 0, {"RFID_RadioTurnCarrierWaveOff"}},
      {[] { return rfCfgSetContinueMode(0); }, 0, {"RFID_RadioSetOperationMode 1"}},
      {[] { return rfSetPowerLevel(32); }, 0, {}},
      {[] { return rfReadPortalIDHWND(nullptr, 0); }, 0, {}},
      {[] { return rfLockTagMemory(0, 0, 2, 1, 1, 2, 0, 1, 1, 1, &password); },
       0,
       {"RFID_RadioSetPowerState 0", "RFID_18K6CTagLock 0 0 4 0 2 4 3 0x11223344",
        "RFID_MacClearError", "RFID_RadioSetPowerState 1"}},
  };
  Connect('n');
  // Stays armed until the last case, the only one that locks. There the error has to be cleared
  // and the power state set back to 1 despite the failure.
  MakeFail("RFID_18K6CTagLock");
  for (const auto& [call, result, calls] : cases) {
    PzdrfidRadio().TakeCalls();
    EXPECT_EQ(call(), result);
    EXPECT_EQ(PzdrfidRadio().TakeCalls(), calls);
  }
}

TEST_F(HostRadio, TakesSettingsAndStopsAContinuousReadingOfAnEmptyField) {
  Connect('n');
  EXPECT_EQ(rfCfgGetDwellTime(), 150);
  rfCfgSetDwellTime(400);
  EXPECT_EQ(rfCfgGetDwellTime(), 400);
  EXPECT_EQ(rfSetPowerLevel(31), 1);
  // 31 is accepted but held at 30.
  EXPECT_EQ(rfGetPowerLevel(), 30);
  EXPECT_EQ(rfSetPowerLevel(5), 1);
  EXPECT_EQ(PzdrfidRadio().State().port.power, 250u);
  EXPECT_EQ(rfGetPowerLevel(), 5);
  ReaderStatusRecord record{};
  EXPECT_EQ(rfGetReaderStatus(&record), 1);
  // The status passes on the port's own 250, which rfGetPowerLevel turns back into 5.
  EXPECT_EQ(record.power_level, 250);
  MakeFail("RFID_AntennaPortGetConfiguration");
  EXPECT_EQ(rfGetPowerLevel(), -1);
  EXPECT_EQ(rfCfgGetRegionChCount(2), 15);
  EXPECT_EQ(rfCfgSetChannel(2, 3, 0), 0);
  EXPECT_EQ(PzdrfidRadio().State().channel_parameters.at({0, 0x0C03}), 9106u);

  TheTagField().Place({});
  EXPECT_EQ(rfCfgSetContinueMode(1), 0);
  EXPECT_EQ(rfReadPortalID(OnTag, 0), 1);
  EXPECT_EQ(rfGetDuplicationCheck(), 1);
  // No tag ever arrives to end the reading, so stopping must do it, and leave the radio idle and
  // back in power state 1.
  Sleep(1000);
  EXPECT_EQ(rfStopPortalID(), 1);
  EXPECT_FALSE(PzdrfidRadio().State().busy);
  EXPECT_EQ(PzdrfidRadio().State().power_state, 1u);
}

}  // namespace
}  // namespace ov410::test
