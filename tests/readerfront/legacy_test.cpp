#include "tests/readerfront/front_test.h"

namespace ov410::test {
namespace {

using testing::ElementsAre;

const std::string kId = "0102030405060708";

class Legacy : public ConnectedTest {
 protected:
  // The frames since the last time, each without its check value.
  Bytes TakeFrames() {
    Bytes frames;
    for (auto [frame, time] : device_->TakeWrites()) {
      if (frame.size() > 1) frame.resize(frame.size() - 2);
      Append(frames, frame);
    }
    return frames;
  }
};

TEST_F(Legacy, SendsEachCommandOfEachCode) {
  static const TagAccessRecord password{{0x11, 0x22, 0x33, 0x44}};
  static const Bytes data = Hex(kId + "090A0B0C");
  const struct {
    int code;
    int (*call)();
    int result;
    std::string frames;
  } cases[] = {
      {4, [] { return rfSetPowerLevel(30); }, 1, "06 00 12 E1"},
      {64, [] { return rfSetPowerLevel(30); }, 1, "06 00 12 1E"},
      {4, [] { return rfWriteID(data.data(), 1); }, 1, "12 20 03" + kId + "090A0B0C 02"},
      {2, [] { return rfWriteID(data.data(), 1); }, 1, "0E 11 03" + kId + "03"},
      {16, [] { return rfWriteID(data.data(), 0); }, 1, "0E 1B 03" + kId + "08"},
      {4, [] { return rfWriteUserData(data.data(), 9); }, 1,
       "0F 20 0F 00" + kId + "03  0F 20 0F 04 0900000000000000 03"},
      {1, [] { return rfWriteUserData(data.data(), 8); }, 1, "0F 1A 1F" + kId + "16 02"},
      {2, [] { return rfWriteData(250, data.data(), 9); }, 0, ""},
      {4, [] { return rfLockID(&password); }, 1, "0A 20 05 11223344 03"},
      {4, [] { return rfUnLockUserData(&password); }, 1, "0B 20 35 11223344 03 05"},
      {4, [] { return rfWriteAccessCode(&password); }, 1, "0A 20 2F 11223344 03"},
      {4, [] { return rfKillTag(&password); }, 1, "0A 20 06 11223344 03"},
      {8, [] { return rfLockID(&password); }, 1, "06 16 10 02  0E 16 15" + kId + "11"},
      {32, [] { return rfSetSensitivity(5); }, 0, ""},
      {32, [] { return rfSetMultiSensitivity(5, 8); }, 1, "07 16 07 00 05"},
      {64, [] { return rfEnableOutputDelay(1); }, 0, ""},
  };
  Connect('A');
  device_->Always(Hex("06 16 10"), LegacyReply("16 10" + kId));
  for (const auto& [code, call, result, frames] : cases) {
    SCOPED_TRACE(frames);
    rfSetProtocol(code);
    if (code == 8) device_->SendAfter(400, LegacyReply("20 00 00"));
    for (const DWORD delay : {100, 400}) {
      if (code != 8 && result) device_->SendAfter(delay, LegacyReply("20 00 00"));
    }
    EXPECT_EQ(call(), result);
    EXPECT_EQ(TakeFrames(), Hex(frames));
    Sleep(1000);
    PurgeComm(rfGetPortHandle(), PURGE_RXCLEAR);
  }
}

TEST_F(Legacy, TakesOnlyRepliesThatCheckAndHoldWhatWasAskedFor) {
  Connect('A');
  device_->Expect(Hex("05 00 01"), Hex("FF 00 01 00") + LegacyReply("00 01 012C"));
  EXPECT_EQ(rfGetTemperature(), 30);
  device_->Expect(Hex("05 00 08"), Hex("05 00 08 00 00"));
  SetLastError(0);
  EXPECT_EQ(rfGetChipVersion(), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_CRC});

  Bytes id(8);
  int long_id = 7;
  device_->Expect(Hex("05 20 00"), LegacyReply("20 00 3000"));
  EXPECT_EQ(rfReadID(id.data(), &long_id), 0);
  device_->Expect(Hex("05 20 00"), LegacyReply("20 00 3000" + kId + "AAAA"));
  EXPECT_EQ(rfReadID(id.data(), &long_id), 1);
  EXPECT_EQ(id, Hex(kId));
  EXPECT_EQ(long_id, 0);

  Bytes password(4);
  device_->Expect(Hex("06 20 0D 00"), LegacyReply("20 0D 80000000 01020304"));
  EXPECT_EQ(rfReadAccessCode(password.data()), 4);
  EXPECT_EQ(password, Hex("02040609"));

  ReaderStatusRecord record{};
  record.power_level = 9;
  device_->Expect(Hex("05 00 0B 69 F8"), LegacyReply("00 0B 01 70 09"));
  EXPECT_EQ(rfGetReaderStatus(&record), 1);
  EXPECT_STREQ(record.region, "920~925 Hong Kong");
  EXPECT_EQ(record.power_level, 9);
}

TEST_F(Legacy, ReportsIdsThatOnlyBeginAlikeAndNoInventedOne) {
  Connect('A', 32);
  rfSetDuplicationCheck(1);
  EXPECT_EQ(rfReadPortalID(OnTag, 2), 0);
  device_->Send(LegacyReply("16 01" + kId + "00000000") + LegacyReply("20 01 1111111111111111") +
                LegacyReply("16 01" + kId));
  EXPECT_THAT(TakeTags(10), ElementsAre(kId + "00000000", kId));
  rfStopPortalID();
  Sleep(3000);
  EXPECT_EQ(TakeFrames(), Hex("07 14 01 00 02  00"));
}

TEST_F(Legacy, ReadsSeveralProtocolsInTurnForAWindowThatChoosesAnother) {
  Connect('A');
  device_->Expect(Hex("07 17 1E 01 00"), LegacyReply("17 1E" + kId));
  TestWindow window;
  Bytes slot(13);
  window.OnMessage([&](const Message&) {
    rfTagIDMessageReturn(slot.data());
    rfSetProtocol(1);
  });
  EXPECT_EQ(rfReadMultiPortalIDHWND(window.handle(), 0x14, 0), 1);
  EXPECT_THAT(window.TakeMessages(9000), ElementsAre(Message{1034}));
  EXPECT_EQ(slot, Hex(kId + "00000000 10"));
  EXPECT_EQ(TakeFrames(), Hex("00  07 20 1E 01 00  07 17 1E 01 00  00"));
  EXPECT_EQ(wince::control::RunningThreadCount(), 0u);
}

TEST_F(Legacy, ReportsUserDataAndPassesFramesThrough) {
  Connect('A', 1);
  device_->Expect(Hex("07 1A 1E 01 02"), LegacyReply("1A 1E" + kId));
  device_->Expect(Hex("0E 1A 0D" + kId + "16"), LegacyReply("1A 0D A1A2A3A4A5A6A7A8"));
  EXPECT_EQ(rfReadUserDataThread(OnTag), 1);
  EXPECT_THAT(TakeTags(1000), ElementsAre(kId + "A1A2A3"));

  rfSetProtocol(64);
  Bytes inventory = Hex("07 1A 1E 00 02 0000");
  EXPECT_EQ(rfAppToReader(inventory.data(), 7, nullptr), 0);
  EXPECT_EQ(rfAppToReader(inventory.data(), 7, OnTag), 1);
  device_->Send(LegacyReply("1A 1E" + kId));
  EXPECT_THAT(TakeTags(10), ElementsAre(ToHex(LegacyReply("1A 1E" + kId))));
}

}  // namespace
}  // namespace ov410::test
