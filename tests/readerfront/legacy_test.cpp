#include "tests/readerfront/front_test.h"

namespace ov410::test {
namespace {

using testing::ElementsAre;

const std::string kId = "0102030405060708";
const std::string kLongId = kId + "090A0B0C";
const Bytes kData = Hex(kLongId);
constexpr TagAccessRecord kPassword{{0x11, 0x22, 0x33, 0x44}};

const Bytes kAcknowledged = Hex("00");
const Bytes kDone = LegacyReply("FF 00 00");
const Bytes kFailed = LegacyReply("FF 00 10");

// Where the calls of a table put what they read, with room to show a call that writes too much.
BYTE out[64];

class Legacy : public ConnectedTest {
 protected:
  struct Exchange {
    std::string request;  // Without its check value.
    Bytes reply;
  };

  struct Case {
    int code;
    int (*call)();
    int result;
    std::vector<Exchange> exchanges;
    std::string output = "";
  };

  static inline const Exchange kStop = {"00", kAcknowledged};

  // Each call must send its requests and nothing else, and write its output and nothing more.
  void Check(const std::vector<Case>& cases) {
    Connect('A');
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "case " << &c - cases.data() << ", code " << c.code);
      Bytes requests;
      for (const auto& [request, reply] : c.exchanges) {
        device_->Expect(Sealed(Hex(request)), reply);
        Append(requests, Sealed(Hex(request)));
      }
      Bytes output = Hex(c.output);
      output.resize(sizeof out, 0xEE);
      std::ranges::fill(out, 0xEE);

      rfSetProtocol(c.code);
      EXPECT_EQ(c.call(), c.result);
      ASSERT_EQ(ToHex(device_->TakeWritten()), ToHex(requests));
      EXPECT_EQ(ToHex(out), ToHex(output));
    }
  }

  // The frames since the last time, each without its check value.
  Bytes TakeFrames() {
    Bytes frames;
    for (auto [frame, time] : device_->TakeWrites()) {
      if (frame.size() > 1) frame.resize(frame.size() - 2);
      Append(frames, frame);
    }
    return frames;
  }

 private:
  // A request ends in the complement of what a reply would end in.
  static Bytes Sealed(const Bytes& request) {
    if (request.size() == 1) return request;
    const Bytes reply = LegacyReply(ToHex(ByteView(request).subspan(1)));
    return request + Bytes{BYTE(~reply[reply.size() - 2]), BYTE(~reply.back())};
  }
};

// Gives the long-ID flag plus 1, or 0 on failure.
int ReadId() {
  int long_id = 7;
  return rfReadID(out, &long_id) ? 1 + long_id : 0;
}

// clang-format off

TEST_F(Legacy, SendsEachReaderCommand) {
  Check({
      {4,  [] { return rfSetPower(1); }, 1, {{"05 00 05", kAcknowledged}}},
      {64, [] { return rfSetPower(0); }, 0, {{"05 00 06", Hex("FF")}}},
      {4,  [] { return rfSoftReset(0); }, 1, {{"05 00 80", kAcknowledged}}},
      {64, rfStop, 1, {kStop}},
      {4,  [] { return rfSetPowerLevel(30); }, 1, {{"06 00 12 E1", kAcknowledged}}},
      {64, [] { return rfSetPowerLevel(30); }, 1, {{"06 00 12 1E", kAcknowledged}}},
      {4,  [] { return rfSetWritePowerLevel(1); }, 1, {{"06 00 32 FE", LegacyReply("00 32")}}},
      {64, [] { return rfSetWritePowerLevel(1); }, 0, {{"06 00 32 01", kAcknowledged}}},
      {32, [] { return rfSetWritePowerLevel(1); }, 0, {}},
      {8,  [] { return rfSetPortalIDsFilter(0x105); }, 1, {{"06 00 13 05", kAcknowledged}}},
      {32, [] { return rfSetPortalIDsFilter(5); }, 0, {}},
      {32, [] { return rfEnableClass1ChipChoice(1); }, 1, {{"06 00 33 01", kAcknowledged}}},
      {1,  [] { return rfEnableOutputDelay(2); }, 1, {{"06 00 50 02", kAcknowledged}}},
      {64, [] { return rfEnableOutputDelay(1); }, 0, {}},
      {2,  [] { return rfEnablePulseShapingControl(3); }, 1, {{"06 00 51 03", kAcknowledged}}},
      {4,  [] { return rfFrequencyHopping(), rfFrequencyFix(), 0; }, 0,
           {{"05 00 03", {}}, {"05 00 04", {}}}},
      {4,  [] { return rfFrequencyChg(), rfFrequencyChgIndex(9), 0; }, 0,
           {{"05 00 02", {}}, {"06 00 02 09", {}}}},
      {4,  [] { return int{rfGetChipVersion() == std::string("C7")}; }, 1,
           {{"05 00 08", LegacyReply("00 08 FF 43 37")}}},
      {1,  [] { return rfSetSensitivity(5); }, 1, {{"07 1A 07 00 05", kAcknowledged}}},
      {16, [] { return rfSetSensitivity(5); }, 1, {{"07 17 07 00 05", kAcknowledged}}},
      {32, [] { return rfSetSensitivity(5); }, 0, {}},
      {32, [] { return rfSetMultiSensitivity(5, 8); }, 1, {{"07 16 07 00 05", kAcknowledged}}},
  });
}

TEST_F(Legacy, SendsEachTagCommandOfCode4) {
  Check({
      {4, [] { return rfWriteID(kData.data(), 1); }, 1, {{"12 20 03" + kLongId + "02", kDone}}},
      {4, ReadId, 2, {{"05 20 00", LegacyReply("20 00 3000" + kLongId + "AAAA")}, kStop}, kLongId},
      {4, [] { return rfWriteUserData(kData.data(), 9); }, 1,
          {{"0F 20 0F 00" + kId + "03", kAcknowledged},
           {"0F 20 0F 04 0900000000000000 03", kAcknowledged}}},
      {4, [] { return rfWriteUserData(out, 25); }, 0, {}},
      {4, [] { return rfWriteUserMemory(kData.data(), 6); }, 1,
          {{"0F 20 0F 06" + kId + "03", kAcknowledged}}},
      {4, [] { return rfReadUserData(out, 2); }, 1,
          {{"06 20 0D 03", LegacyReply("20 0D 01 82 83")}, kStop}, "03 05"},
      {4, [] { return rfReadTIDCode(out); }, 3,
          {{"05 00 00", LegacyReply("00 00 56")},
           {"06 20 0D 02", LegacyReply("20 0D 80 00 01")}, kStop}, "00 00 03"},
      {4, [] { return rfReadTIDCode(out); }, 24,
          {{"05 00 00", LegacyReply("00 00 56")},
           {"06 20 0D 02", LegacyReply("20 0D" + std::string(60, 'F'))}, kStop},
          std::string(48, 'F')},
      {4, [] { return rfReadKillCode(out); }, 4,
          {{"06 20 0D 00", LegacyReply("20 0D" + kId)}, kStop}, "02040608"},
      {4, [] { return rfReadAccessCode(out); }, -1,
          {{"06 20 0D 00", LegacyReply("20 0D 01020304")}, kStop}},
      {4, [] { return rfWriteKillCode(&kPassword); }, 1, {{"0A 20 1F 11223344 03", kDone}}},
      {4, [] { return rfWriteAccessCode(&kPassword); }, 1, {{"0A 20 2F 11223344 03", kDone}}},
      {4, [] { return rfLockID(&kPassword); }, 1, {{"0A 20 05 11223344 03", Hex("00") + kDone}}},
      {4, [] { return rfUnLockID(&kPassword); }, 0, {{"0A 20 15 11223344 03", kFailed}}},
      {4, [] { return rfLockUserData(&kPassword); }, 1, {{"0B 20 25 11223344 03 05", kDone}}},
      {4, [] { return rfUnLockUserData(&kPassword); }, 1, {{"0B 20 35 11223344 03 05", kDone}}},
      {4, [] { return rfLockMemoryBank(2, kData.data()); }, 1,
          {{"0B 20 25 01020304 02 05", kDone}}},
      {4, [] { return rfUnLockMemoryBank(2, 0); }, 0, {}},
      {4, [] { return rfKillTag(&kPassword); }, 1, {{"0A 20 06 11223344 03", kDone}}},
  });
}

TEST_F(Legacy, SendsEachTagCommandOfTheOtherCodes) {
  const std::string piece = "A1A2A3A4A5A6A7A8";
  const Exchange find_1 = {"06 1A 10 03", LegacyReply("1A 10" + kId)};
  const Exchange find_2 = {"06 11 10 02", LegacyReply("11 10" + kId)};
  Check({
      {1,  [] { return rfWriteID(kData.data(), 0); }, 0,
           {{"0E 1A 03" + kId + "08", kFailed}, kStop}},
      {1,  ReadId, 1, {find_1}, kId},
      {1,  [] { return rfWriteUserData(kData.data(), 8); }, 1,
           {{"0F 1A 1F" + kId + "16 02", kDone}}},
      {1,  [] { return rfReadUserData(out, 9); }, 1,
           {{"06 1A 10 02", find_1.reply},
            {"0E 1A 0D" + kId + "16", LegacyReply("1A 0D" + piece)},
            {"0E 1A 0D" + kId + "1E", LegacyReply("1A 0D" + kId)}}, piece + "01"},
      {1,  [] { return rfReadData(kData.data(), 1, out, 2); }, 1,
           {{"12 1A 0D" + kLongId + "16", LegacyReply("1A 0D" + piece)}}, "A1A2"},
      {1,  [] { return rfLockByte(5, 7); }, 1, {find_1, {"0F 1A 05" + kId + "07 03", kDone}}},
      {1,  [] { return rfLockBlock(5, 7); }, 1, {find_1, {"0F 1A 15" + kId + "07 00", kDone}}},
      {1,  [] { return rfKillTag(&kPassword); }, 0, {}},

      {2,  [] { return rfWriteID(kData.data(), 1); }, 1, {{"0E 11 03" + kId + "03", kDone}}},
      {2,  ReadId, 0, {{find_2.request, LegacyReply("11 10 0102")}}},
      {2,  [] { return rfWriteData(240, kData.data(), 9); }, 1,
           {{"0F 11 1F" + kId + "F0 02", kDone}, {"0F 11 1F 0900000000000000 F8 02", kDone}}},
      {2,  [] { return rfWriteData(250, kData.data(), 9); }, 0, {}},
      {2,  [] { return rfReadData(kData.data(), 0, out, 8); }, 0, {}},
      {2,  [] { return rfReadAddressUserData(0x30, out, 8); }, 1,
           {find_2, {"0E 11 0D" + kId + "30", LegacyReply("11 0D" + piece)}}, piece},
      {2,  [] { return rfReadAddressUserData(250, out, 9); }, 0, {}},
      {2,  [] { return rfReadNBlockData(3, 2, out + 1, out); }, 1,
           {{"08 11 2D 03 02 08", LegacyReply("11 2D" + piece)}}, "08" + piece},
      {2,  [] { return rfReadNBlockData(3, 1, out + 1, out); }, 1,
           {{"08 11 2D 03 01 08", LegacyReply("11 2D" + piece + piece)}}, "08" + piece},

      {8,  [] { return rfWriteID(kData.data(), 0); }, 1, {{"0E 16 03" + kId + "02", kDone}}},
      {8,  [] { return rfLockID(&kPassword); }, 1,
           {{"06 16 10 02", LegacyReply("16 10" + kId)}, {"0E 16 15" + kId + "11", kDone}}},
      {8,  [] { return rfLockID(&kPassword); }, 0, {{"06 16 10 02", {}}}},
      {8,  [] { return rfUnLockID(&kPassword); }, 0, {}},

      {16, [] { return rfWriteID(kData.data(), 0); }, 1, {{"0E 1B 03" + kId + "08", kDone}}},
      {16, ReadId, 2, {{"06 17 10 08", LegacyReply("17 10" + kLongId)}}, kLongId},
      {16, [] { return rfWriteUserData(kData.data(), 8); }, 1,
           {{"12 17 0F" + kId + "00000000 08", kDone}}},
      {16, [] { return rfWriteUserData(out, 13); }, 0, {}},
      {16, [] { return rfReadUserData(out, 20); }, 1,
           {{"08 17 0D 08 0F FF", LegacyReply("17 0D" + kLongId + "FFFF")}}, kLongId},

      {32, [] { return rfWriteID(kData.data(), 0); }, 1,
           {{"0E 1B 03" + kId + "08", kFailed}, {"0E 20 03" + kId + "08", {}},
            {"0E 1A 03" + kId + "08", kFailed}, {"0E 16 03" + kId + "08", kDone}}},
      {32, ReadId, 0, {}},

      {64, [] { BYTE stop = 0; return rfAppToReader(&stop, 1, nullptr); }, 1,
           {{"00", Hex("A1A2")}}},
      {64, [] { int length = 8; return rfReaderToApp(out, &length) ? length : 0; }, 2, {}, "A1A2"},
      {64, [] { return rfWriteID(kData.data(), 0); }, 0, {}},
  });
}

// clang-format on

TEST_F(Legacy, FillsTheStatusRecord) {
  Connect('A');
  device_->Expect(Hex("05 00 0B 69 F8"),
                  LegacyReply("00 0B 01 50 04 03 04 05060708090A0B0C0D0E E1 FF 1112 A1"));
  ReaderStatusRecord record{};
  EXPECT_EQ(rfGetReaderStatus(&record), 1);
  EXPECT_EQ(TakeFrames(), Hex("05 00 0B  05 00 00"));
  EXPECT_EQ(record.state, 1);
  EXPECT_THAT(record.state_flags, ElementsAre(1, 0, 1));
  EXPECT_STREQ(record.region, "910~914 Korea");
  EXPECT_EQ(record.status_byte_3, 3);
  EXPECT_EQ(record.status_byte_4, 4);
  EXPECT_EQ(ToHex(record.settings), "0506090A0B0C0D0E1112");
  EXPECT_EQ(record.power_level, 30);
  EXPECT_EQ(record.write_power_level, 0);
  EXPECT_THAT(record.option_flags, ElementsAre(1, 1, 0, 1));
  EXPECT_STREQ(record.version, "V1");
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

TEST_F(Legacy, ReadsOnlyTheTagsOfItsCodeAndGivesSuccessOnlyUnderCode1) {
  const std::pair<int, std::string> families[] = {{1, "1A"}, {2, "11"}, {8, "16"}, {16, "17"}};
  Connect('A');
  for (const auto& [code, family] : families) {
    SCOPED_TRACE(code);
    rfSetProtocol(code);
    EXPECT_EQ(rfReadPortalID(OnTag, 3), code == 1);
    device_->Send(tag_frame_ + LegacyReply(family + "1E" + kLongId));
    EXPECT_THAT(TakeTags(10), ElementsAre(kLongId));
    rfStopPortalID();
    Sleep(3000);
    EXPECT_EQ(TakeFrames(), Hex("07" + family + "1E 00 03  00"));
  }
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
  EXPECT_EQ(rfStopUserDataThread(), 1);
  Sleep(3000);
  EXPECT_EQ(wince::control::RunningThreadCount(), 0u);

  rfSetProtocol(64);
  Bytes inventory = Hex("07 1A 1E 00 02 0000");
  EXPECT_EQ(rfAppToReader(inventory.data(), 7, nullptr), 0);
  EXPECT_EQ(rfAppToReader(inventory.data(), 7, OnTag), 1);
  device_->Send(LegacyReply("1A 1E" + kId));
  EXPECT_THAT(TakeTags(10), ElementsAre(ToHex(LegacyReply("1A 1E" + kId))));
}

}  // namespace
}  // namespace ov410::test
