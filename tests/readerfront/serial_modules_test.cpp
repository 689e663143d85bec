#include "tests/readerfront/front_test.h"

namespace ov410::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Stx = ConnectedTest;
using Tilde = ConnectedTest;

constexpr TagAccessRecord kPassword{{0x11, 0x22, 0x33, 0x44}};
const std::string kGoodTagBlock = "01 50 00 00 0000000000000000 00";

TEST_F(Stx, MovesMemoryWordByWordAndRefusesWhatWouldWrap) {
  Connect('M');
  const Bytes data = Hex("A1 A2 A3");
  EXPECT_EQ(rfWriteTagMemory(3, 127, 3, data.data()), 0);
  EXPECT_THAT(device_->TakeWritten(), IsEmpty());

  device_->Expect(Ascii("WB") + Hex("00 06 04 02 A1 A2"), StxReply("wb", "73"));
  device_->Expect(Ascii("WB") + Hex("00 06 04 02 A1 A2"), StxReply("wb", kGoodTagBlock));
  device_->Expect(Ascii("WB") + Hex("00 06 06 02 A3 00"), StxReply("wb", kGoodTagBlock));
  EXPECT_EQ(rfWriteTagMemory(3, 2, 3, data.data()), 1);
  EXPECT_EQ(device_->TakeWrites().at(0).bytes, Hex("02 01 FF 08 48 53 00 00 01 2A 00 03 C5 03"));

  Bytes read(3);
  device_->Expect(Ascii("RB") + Hex("00 06 04 02"), StxReply("rb", kGoodTagBlock + "A1A2"));
  device_->Expect(Ascii("RB") + Hex("00 06 06 02"), StxReply("rb", kGoodTagBlock + "A3A4"));
  EXPECT_EQ(rfReadTagMemory(3, 2, 3, read.data()), 1);
  EXPECT_EQ(read, data);
}

TEST_F(Stx, FindsIdsUserDataAndPasswordsInTheirBanks) {
  static Bytes record;
  const struct {
    int code;
    int (*call)();
    int result;
    std::string parameters;  // The last two of each "HS", and all but the first two of the others.
    std::string record_after;
  } cases[] = {
      {4, [] { return rfWriteID(record.data(), 0); }, 1, "0001 0402A1A2", "0202A1A2"},
      {4, [] { return rfReadID(record.data(), nullptr); }, 1, "0001 0402", "02ABCDA2"},
      {4, [] { return rfWriteUserData(record.data(), 2); }, 1, "0003 040202A1", "0202A1A2"},
      {4, [] { return rfReadUserData(record.data(), 1); }, 1, "0003 0402", "02ABA1A2"},
      {4, [] { return rfReadKillCode(record.data()); }, 4, "0000 0002 0202", "ABCDABCD"},
      {4, [] { return rfReadAccessCode(record.data()); }, 4, "0000 0402 0602", "ABCDABCD"},
      {4, [] { return rfReadTIDCode(record.data()); }, 4, "0002 0002 0202", "ABCDABCD"},
      {4, [] { return rfWriteKillCode(&kPassword); }, 1, "0000 00021122 02023344", "0202"},
      {4, [] { return rfWriteAccessCode(&kPassword); }, 1, "0000 04021122 06023344", "0202"},
      {2, [] { return rfWriteID(record.data(), 0); }, 1, "0202A1A2 0402A3A4 0602A5A6", "0202"},
      {2, [] { return rfReadID(record.data(), nullptr); }, 1, "0002 0202 0402 0602", "08ABCD"},
      {2, [] { return rfWriteUserData(record.data(), 2); }, 1, "080202A1", "0202"},
      {2, [] { return rfReadUserData(record.data(), 1); }, 1, "1002", "01ABA1"},
      {2, [] { return rfReadKillCode(record.data()); }, -1, "", "0202"},
      {2, [] { return rfKillTag(&kPassword); }, 0, "", "0202"},
      {8, [] { return rfWriteID(record.data(), 0); }, 0, "", "0202"},
  };
  Connect('M');
  device_->Always(Ascii("RB"), StxReply("rb", kGoodTagBlock + "ABCD"));
  device_->Always(Ascii("WB"), StxReply("wb", kGoodTagBlock));
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    rfSetProtocol(c.code);
    device_->TakeWrites();
    record = Hex("02 02 A1A2A3A4A5A6A7");
    EXPECT_EQ(c.call(), c.result);
    Bytes parameters;
    for (const auto& [frame, time] : device_->TakeWrites()) {
      parameters.insert(parameters.end(), frame.begin() + (frame[4] == 'H' ? 10 : 8),
                        frame.end() - 2);
    }
    EXPECT_EQ(parameters, Hex(c.parameters));
    EXPECT_THAT(ToHex(record), testing::StartsWith(c.record_after));
  }
}

TEST_F(Stx, LocksAndKills) {
  Connect('M');
  const Bytes passwords = Ascii("PW") + Bytes(10);
  device_->Always(Ascii("RB"), StxReply("rb", kGoodTagBlock + "ABCD"));
  device_->Expect(passwords + Hex("11223344 ABCDABCD"), StxReply("pw", "01"));
  device_->Expect(Ascii("LK") + Hex("00 00 08 02 00"), StxReply("lk", "01"));
  device_->Expect(passwords + Hex("FFFFFFFF 11223344"), StxReply("pw", "01"));
  device_->Expect(Ascii("KL"), StxReply("kl", "01"));
  device_->Expect(Ascii("LK") + Hex("00 00 0C 00 00"), StxReply("lk", "70"));
  device_->Expect(Ascii("LK") + Hex("00 00 C0 F0 00"), StxReply("lk", "01"));
  EXPECT_EQ(rfLockID(&kPassword), 1);
  EXPECT_EQ(rfKillTag(&kPassword), 1);
  EXPECT_EQ(rfUnLockID(&kPassword), 0);  // Acknowledged, but not done.
  EXPECT_EQ(rfLockTagMemory(1, 1, 0, 0, 0, 0, 0, 0, 2, 0, &kPassword), 1);
  EXPECT_TRUE(device_->Finished());
}

TEST_F(Stx, ReportsEachTagOfAList) {
  const std::string short_id = "E004010203040506";
  Connect('M', 32);
  EXPECT_EQ(rfReadPortalID(OnTag, 0), 1);
  EXPECT_EQ(device_->TakeWrites().back().bytes, Hex("02 01 FF 04 41 43 F1 01 08 03"));

  // The count promises one record more than the frame holds.
  device_->Send(StxReply("ac", "01 F1 00 03" + kFirstTag + "000000" + short_id + ToHex(Bytes(9))));
  EXPECT_THAT(TakeTags(10), ElementsAre(kFirstTag, short_id));
}

TEST_F(Stx, PutsItsRegistersIntoWordsAndLogsTags) {
  Connect('M');
  device_->Always(Ascii("HR"), StxReply("hr", "01 00 060205 077106 010001 03000C 111234"));
  ReaderStatusRecord record{};
  EXPECT_EQ(rfGetReaderStatus(&record), 1);
  EXPECT_STREQ(record.region, "Fre.Start:802.50Mhz~Fre.End:913.60Mhz(Talk Mode:FHSS)");
  EXPECT_STREQ(record.registers[17], "Ant 3=3, Ant 4=4");
  EXPECT_EQ(rfGetPowerLevel(), 12);

  rfReadPortalID(OnTag, 0);
  device_->Send(StxReply("ac", "73"));
  EXPECT_THAT(TakeTags(10), IsEmpty());
  EXPECT_EQ(ReadDeviceFile(u"epcdata.txt"),
            Ascii("0x02.0xFF.0x01.0x03.0x61.0x63.0x73.0x8C.0x03\r\n"));
}

TEST_F(Tilde, TakesSilenceForConsentToASettingButNotToAWrite) {
  Connect('N');
  EXPECT_EQ(rfSetPowerLevel(20), 1);
  EXPECT_EQ(device_->TakeWritten(), Hex("00 7E 06") + Ascii("lp 20") + Hex("3E 7D 23"));
  device_->Expect(Ascii("lp 20"), Hex("7E 02 90 90 7D 7E 02 5B 5B 7D"));
  EXPECT_EQ(rfSetPowerLevel(20), 0);
  EXPECT_EQ(rfGetPowerLevel(), 25);
  EXPECT_EQ(rfWriteAccessCode(&kPassword), 0);
  device_->TakeWritten();
  EXPECT_EQ(rfLockTagMemory(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, &kPassword), 0);
  EXPECT_EQ(device_->TakeWrites().size(), 10u * 3);  // Each try wakes, asks and ends.
}

TEST_F(Tilde, MovesMemoryInChunksLocksAndKills) {
  Connect('N');
  const Bytes done = TildeReply(Hex("AE") + Ascii("01"));
  const Bytes data = Hex("0102030405060708090A0B0C 0D");
  EXPECT_EQ(rfWriteTagMemory(3, 250, 13, data.data()), 0);
  EXPECT_THAT(device_->TakeWritten(), IsEmpty());
  device_->Expect(Ascii("`w 3 1 0102030405060708090A0B0C"), done);
  device_->Expect(Ascii("`w 3 7 0D00"), done);
  EXPECT_EQ(rfWriteTagMemory(3, 1, 13, data.data()), 1);

  Bytes read(5);
  device_->Expect(Ascii("`r 3 1 3"), TildeData("010203040506"));
  EXPECT_EQ(rfReadTagMemory(3, 1, 5, read.data()), 1);
  EXPECT_EQ(read, Hex("0102030405"));

  device_->Expect(Ascii("`r 0 2 2"), TildeData("00000000"));
  device_->Expect(Ascii("`r 0 2 2"), TildeData("11223344"));
  device_->Expect(Ascii("`l 0004 0004 11223344"), done);
  device_->Expect(Ascii("`r 0 0 2"), TildeData("11223344"));
  device_->Expect(Ascii("`k 11223344"), {});
  EXPECT_EQ(rfLockID(&kPassword), 0);
  EXPECT_EQ(rfLockID(&kPassword), 1);
  EXPECT_EQ(rfKillTag(&kPassword), 1);
  EXPECT_TRUE(device_->Finished());
}

TEST_F(Tilde, FindsIdsUserDataAndPasswordsInTheirBanks) {
  static Bytes record;
  const Bytes done = TildeReply(Hex("AE") + Ascii("01"));
  const Bytes data = TildeData("ABCDEF01");
  const struct {
    int (*call)();
    int result;
    std::string command;
    Bytes reply;
    std::string record_after = "0102A1A2";
  } cases[] = {
      {[] { return rfWriteID(record.data(), 0); }, 1, "`w 1 2 A1A2", done},
      {[] { return rfReadID(record.data(), nullptr); }, 1, "`r 1 2 1", data, "02ABCDA2"},
      {[] { return rfWriteUserData(record.data(), 2); }, 1, "`w 3 1 02A1", done},
      {[] { return rfReadUserData(record.data(), 3); }, 1, "`r 3 1 2", data, "03ABCDEF"},
      {[] { return rfReadTIDCode(record.data()); }, 4, "`r 2 0 2", data, "ABCDEF01"},
      {[] { return rfReadKillCode(record.data()); }, -1, "`r 0 0 2",
       TildeReply(Hex("A0") + Ascii("ABCDEF01") + Hex("FF"))},
      {[] { return rfWriteAccessCode(&kPassword); }, 1, "`w 0 2 11223344", done},
      {[] { return rfWriteKillCode(&kPassword); }, 0, "`w 0 0 11223344",
       TildeReply(Hex("AE") + Ascii("02"))},
      {[] { return rfLockTagMemory(1, 2, 1, 0, 0, 0, 0, 0, 2, 1, &kPassword); }, 1,
       "`l E0C1 A081 11223344", done},
  };
  Connect('N');
  for (const auto& [call, result, command, reply, record_after] : cases) {
    SCOPED_TRACE(command);
    record = Hex("01 02 A1A2");
    device_->Expect(Ascii(command), reply);
    EXPECT_EQ(call(), result);
    ASSERT_TRUE(device_->Finished());
    EXPECT_EQ(ToHex(record), record_after);

    const auto writes = device_->TakeWrites();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[1].tick_count - writes[0].tick_count, 300u);
    EXPECT_EQ(writes[2].tick_count - writes[1].tick_count, 500u);
  }

  rfSetProtocol(2);
  EXPECT_EQ(rfKillTag(&kPassword), 0);
  EXPECT_THAT(device_->TakeWritten(), IsEmpty());
}

TEST_F(Tilde, AnnouncesOnlyIdsThatFitItsSlot) {
  Connect('N');
  TestWindow window;
  EXPECT_EQ(rfReadPortalIDHWND(window.handle(), 0), 1);
  EXPECT_THAT(window.TakeMessages(1000), IsEmpty());
  rfSetProtocol(2);
  EXPECT_EQ(rfReadPortalIDHWND(window.handle(), 0), 1);
  device_->Send(tag_frame_);
  EXPECT_THAT(window.TakeMessages(10), ElementsAre(Message{1034}));
  Bytes slot(13, 0xFF);
  rfTagIDMessageReturn(slot.data());
  EXPECT_EQ(slot, Hex("3000303402420C41 0000000000"));
}

}  // namespace
}  // namespace ov410::test
