#include "tests/readerfront/front_test.h"

namespace ov410::test {
namespace {

using simulator::PzdrfidRadio;
using simulator::TheTagField;
using testing::ElementsAre;
using testing::IsEmpty;
using HostRadio = ConnectedTest;
using Kwan = ConnectedTest;

class Binding : public ConnectedTest, public testing::WithParamInterface<char> {};
INSTANTIATE_TEST_SUITE_P(ReaderFront, Binding, testing::Values('m', 'n'), KindName);

TEST_P(Binding, WritesReadsLocksAndKillsATag) {
  TheTagField().Place({simulator::Tag(Bytes(12))});
  Connect(GetParam());
  const Bytes epc = Hex("0102030405060708090A0B0C");
  EXPECT_EQ(rfWriteID((Hex("01 0C") + epc).data(), 0), 1);
  Bytes id = Hex("00 0C") + Bytes(11);
  EXPECT_EQ(rfReadID(id.data(), nullptr), 1);
  EXPECT_EQ(id, Hex("0C") + epc);
  id[1] = 8;
  EXPECT_EQ(rfReadID(id.data(), nullptr), 0);  // The CRC covers more than that.

  EXPECT_EQ(rfWriteTagMemory(3, 1, 13, (epc + Hex("0D")).data()), 1);
  Bytes user(17);
  EXPECT_EQ(rfReadUserData(user.data(), 16), 1);
  EXPECT_EQ(user, Hex("10 0000") + epc + Hex("0D00"));
  EXPECT_EQ(rfWriteTagMemory(9, 0, 2, epc.data()), 0);

  const TagAccessRecord stored{{0x11, 0x22, 0x33, 0x44}};
  const TagAccessRecord presented =
      GetParam() == 'm' ? TagAccessRecord{{0x44, 0x33, 0x22, 0x11}} : stored;
  const TagAccessRecord access{{0x55, 0x66, 0x66, 0x55}};
  EXPECT_EQ(rfWriteKillCode(&stored), 1);
  EXPECT_EQ(rfWriteAccessCode(&stored), 1);
  EXPECT_EQ(rfLockTagMemory(0, 0, 0, 0, 0, 0, 0, 0, 1, 0, &stored), 1);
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
  rfSetDuplicationCheck(1);
  EXPECT_EQ(rfSelectReadPortalID(OnTag, mask.data(), mask.size(), 0), 1);
  EXPECT_THAT(TakeTags(500), ElementsAre(ToHex(mask)));
}

TEST_F(Kwan, KeepsItsLibraryWhileAWindowProcedureDisconnectsInsideAWait) {
  Connect('m');
  EXPECT_EQ(rfSetPowerLevel(60), 1);
  EXPECT_EQ(kwan_->RegisterValue(0x706), 330u);
  TestWindow window;
  window.OnMessage([](const Message&) { rfDisConnection(); });
  PostMessageW(window.handle(), WM_USER, 0, 0);
  BYTE password[4];
  EXPECT_EQ(rfReadKillCode(password), -1);
  EXPECT_EQ(rfConnection(), 1);
}

TEST_F(HostRadio, RefusesAnUnknownLockAndCopiesNoMoreThanWasAskedFor) {
  Connect('n');
  PzdrfidRadio().TakeCalls();
  const TagAccessRecord password{};
  EXPECT_EQ(rfLockTagMemory(0, 0, 0, 0, 7, 0, 0, 0, 0, 0, &password), 0);
  EXPECT_THAT(PzdrfidRadio().TakeCalls(), IsEmpty());

  PzdrfidRadio().Change([](auto& state) {
    state.scripted_operations = {Hex("01 00 0600 0400 0000  00000000 C2000000 00000000 A1A2A3A4")};
  });
  Bytes buffer(4);
  EXPECT_EQ(rfReadTagMemory(3, 0, 2, buffer.data()), 1);
  EXPECT_EQ(buffer, Hex("A1A2 0000"));
}

TEST_F(HostRadio, TakesSettingsAndStopsAContinuousReadingOfAnEmptyField) {
  Connect('n');
  EXPECT_EQ(rfCfgGetDwellTime(), 150);
  EXPECT_EQ(rfSetPowerLevel(5), 1);
  EXPECT_EQ(PzdrfidRadio().State().port.power, 250u);
  EXPECT_EQ(rfGetPowerLevel(), 5);
  EXPECT_EQ(rfCfgGetRegionChCount(2), 15);
  EXPECT_EQ(rfCfgSetChannel(2, 3, 0), 0);
  EXPECT_EQ(PzdrfidRadio().State().channel_parameters.at({0, 0x0C03}), 9106u);

  TheTagField().Place({});
  EXPECT_EQ(rfCfgSetContinueMode(1), 0);
  EXPECT_EQ(rfReadPortalID(OnTag, 0), 1);
  Sleep(1000);
  EXPECT_EQ(rfStopPortalID(), 1);
  EXPECT_FALSE(PzdrfidRadio().State().busy);
  EXPECT_EQ(PzdrfidRadio().State().power_state, 1u);
}

}  // namespace
}  // namespace ov410::test
