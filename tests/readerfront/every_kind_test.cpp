#include <ov410/rfbridge.h>

#include <map>

#include "tests/readerfront/front_test.h"

namespace ov410::test {
namespace {

using testing::Contains;
using testing::EndsWith;
using testing::IsEmpty;
using testing::SizeIs;
using wince::control::RunningThreadCount;

const std::string kFirstEpc = kFirstTag.substr(4);

class EveryKind : public ConnectedTest, public testing::WithParamInterface<char> {};
INSTANTIATE_TEST_SUITE_P(ReaderFront, EveryKind, AllKinds(), KindName);

TEST_P(EveryKind, IsDetectedRememberedAndReconnectedToByASecondProcess) {
  const std::map<char, std::pair<const char*, const char*>> texts = {
      {'A', {"UX-31:1.0.0.1", "V1"}},
      {'M', {"UX-52:1.0.0.1", "V2"}},
      {'N', {"UX-53:1.0.0.1", "103"}},
      {'m', {"UX-520367:1.0.0.1", "KWAN-210 : v1.5.0 LIB:1.3.4"}},
      {'n', {"UX-530367:1.0.0.1", "PZ-DX5500:1.4.7"}}};
  const auto time_to_connect = [&] {
    const Stopwatch stopwatch;
    rfSetProtocol(3);
    EXPECT_EQ(rfConnection(), 1);
    const DWORD time = stopwatch.Elapsed();
    EXPECT_EQ(rfIsConnection(), 1);
    EXPECT_STREQ(rfGetModuleVersion(), texts.at(GetParam()).first);
    EXPECT_STREQ(rfGetFirmwareVersion(nullptr), texts.at(GetParam()).second);
    return time;
  };
  Fit(GetParam());
  InChildProcess([&] { EXPECT_GE(time_to_connect(), 3000u); });

  const auto key = RegistryKey::Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\RFID");
  EXPECT_EQ(key.GetString(u"FLAG", 16), std::u16string(1, GetParam()));
  EXPECT_EQ(key.GetDword(u"BAUDRATE"), GetParam() == 'A' ? 9600u : 115200u);
  EXPECT_EQ(key.GetDword(u"M_POWER"), 255u);
  EXPECT_EQ(ReadDeviceFile(u"\\Application\\RFIDcomm.cfg"), Ascii("Port=8\r\n"));
  EXPECT_LT(time_to_connect(), 3000u);
}

TEST_P(EveryKind, ReportsATagOnceInEachReadingAndNeverOnTwoThreads) {
  Connect(GetParam());
  rfSetDuplicationCheck(1);
  for (int reading = 0; reading < 2; ++reading) {
    rfReadPortalID(OnTag, 0);
    EXPECT_THAT(TakeTags(3000), Contains(EndsWith(kFirstEpc)).Times(1));
    EXPECT_EQ(RunningThreadCount(), 1u);
  }
  EXPECT_EQ(rfStopPortalID(), 1);
  EXPECT_THAT(TakeTags(3000), IsEmpty());
  EXPECT_EQ(RunningThreadCount(), 0u);
}

TEST_P(EveryKind, CanBeDisconnectedFromItsCallbackAndConnectedAgain) {
  Connect(GetParam());
  during_report_ = rfDisConnection;
  rfReadPortalID(OnTag, 0);
  EXPECT_THAT(TakeTags(5000), SizeIs(1));
  EXPECT_EQ(RunningThreadCount(), 0u);
  EXPECT_STREQ(rfGetModuleVersion(), "");

  rfSetProtocol(4);
  EXPECT_EQ(rfConnection(), 1);
  rfDisConnection();
  EXPECT_FALSE(wince::control::IsLibraryLoaded(u"\\Application\\NORBELRFID.dll"));
  EXPECT_FALSE(wince::control::IsLibraryLoaded(u"\\Application\\PZDRFID.dll"));
}

TEST_P(EveryKind, CanBeStoppedAndStartedFromItsCallback) {
  Connect(GetParam());
  during_report_ = [] {
    during_report_ = nullptr;
    rfStopPortalID();
    rfReadPortalID(OnTag, 0);
  };
  rfReadPortalID(OnTag, 0);
  EXPECT_GE(TakeTags(6000).size(), 3u);
  EXPECT_EQ(RunningThreadCount(), 1u);
}

// The bridge makes every kind report to a window.
TEST_P(EveryKind, CanBeEndedWhileItsThreadWaitsForTheCallersWindow) {
  Connect(GetParam());
  TestWindow window;
  void (*const endings[])() = {[] { rfStopPortalID(); }, [] { rfSetProtocol(4); }, rfDisConnection};
  for (const auto end : endings) {
    rfBridgeReadPortalID(window.handle(), 0);
    Sleep(3000);
    end();
    if (!kwan_) {
      EXPECT_FALSE(window.TakeMessages(1000).empty());
    }
  }
  EXPECT_EQ(RunningThreadCount(), 0u);
}

TEST_P(EveryKind, SurvivesBabbleAndThenUnplugging) {
  Connect(GetParam());
  rfReadPortalID(OnTag, 0);
  TakeTags(2000);
  if (device_) {
    device_->Send(Bytes(300, 0x02) + Hex("C8 20 1E 7E FF 02 FF 01 40 61") + tag_frame_);
    EXPECT_THAT(TakeTags(10), testing::ElementsAre(EndsWith(kFirstEpc)));
    device_->Unplug();
  }
  if (kwan_) kwan_->Unplug();
  simulator::PzdrfidRadio().Change([](auto& state) { state.attached = false; });
  TakeTags(100);
  EXPECT_THAT(TakeTags(3000), IsEmpty());  // The clock would stand still for a thread that spun.
  EXPECT_EQ(rfStopPortalID(), 1);
}

TEST_F(ConnectedTest, WithoutAModuleNothingIsServedOrRemembered) {
  EXPECT_EQ(rfConnection(), 0);
  EXPECT_FALSE(RegistryKey::Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\RFID"));
  char version[RF_VERSION_SIZE] = "old";
  BYTE code[4];
  EXPECT_EQ(rfGetFirmwareVersion(version), nullptr);
  EXPECT_STREQ(version, "");
  EXPECT_EQ(rfReadAccessCode(code), -1);
  EXPECT_EQ(rfGetPowerLevel(), -1);
  EXPECT_EQ(rfReadPortalID(OnTag, 0), 0);
  EXPECT_EQ(rfPowerON(), 0);

  TestWindow power_program(u"RfPowerDemon");
  EXPECT_TRUE(rfPowerON() && rfPowerOFF());
  EXPECT_THAT(power_program.TakeMessages(), testing::ElementsAre(Message{3030}, Message{3031}));
}

}  // namespace
}  // namespace ov410::test
