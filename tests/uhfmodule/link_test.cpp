/*
 * Sends the library split, damaged, late and endless input and checks which tags and register
 * values come out. Tags are collected through the callback or read from the table after the polls
 * that pumping allows. Register calls wait for their response for about two seconds, and the tests
 * measure that time. Both share one incoming stream, so a register call can discard bytes or take
 * in packets that belong to a reading.
 */
#include <random>

#include "tests/uhfmodule/kwan_test.h"

namespace ov410::test {
namespace {

using testing::ElementsAre;

using KwanLinkTest = KwanScriptTest;

TEST_F(KwanLinkTest, TheSameTagsComeHoweverTheStreamIsSplitAndWhateverLiesBetween) {
  const Bytes noises[] = {
      {},
      Hex("FF"),
      Hex("01"),
      Hex("01 7E"),  // With the packet behind it, this looks like a command's end.
      Hex("55 01 00 05"),
      Hex("01 00 0200 0000 0000"),                                      // An unknown type.
      Hex("01 00 0500 0000 0101"),                                      // Both reserved bytes.
      Hex("01 00 0500 3F00 0000"),                                      // Too long.
      Hex("01 01 0500 0400 0000 00000000 00000000 00000000 0BAD0BAD"),  // A bad CRC.
      Bytes(300, 0x01),
  };
  Bytes stream = Hex("01 00 0500 0400 0100 00000000 00000000 00000000 C0FFEE00");
  std::vector<Bytes> expected = {Hex("C0FFEE00")};  // One reserved byte does no harm.
  for (const Bytes& noise : noises) {
    // The noise stands before a tag and before an end, so both kinds of packet must be found again
    // after it. The ID 01000500 itself looks like the start of an inventory packet and must not be
    // taken for one.
    stream = stream + noise + Tag("01000500") + noise + End();
    expected.push_back(Hex("01000500"));
  }

  CollectTags();
  // The sizes lie around the 8 bytes of a header and the 24 of a whole tag packet. The last one is
  // larger than the stream, which then comes in one piece.
  for (const std::size_t piece : {1, 2, 3, 5, 7, 8, 9, 23, 25, 100, 5000}) {
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      Receive({stream.begin() + at, stream.begin() + std::min(at + piece, stream.size())});
    }
    EXPECT_EQ(std::exchange(tags_, {}), expected) << "in pieces of " << piece;
  }
}

TEST_F(KwanLinkTest, APacketCutByARegisterWriteMakesNoFalseTag) {
  CollectTags();
  const Bytes tag = Tag("AAAAAAAA");
  // 22 of 24 bytes, so two bytes of the ID are missing. If the head were kept after the discard,
  // the next packet's first bytes 01 00 would complete it as the false tag AAAA0100.
  const Bytes head(tag.begin(), tag.begin() + 22);
  Receive(head);
  device_->Send(Hex("AAAA"));
  KwSetMemoryBank(1);  // Discards those two bytes.
  Receive(Tag("BBBBBBBB"));

  Receive(head);
  KwSetMemoryBank(1);  // Discards nothing.
  Receive(Hex("CCCC"));
  EXPECT_THAT(tags_, ElementsAre(Hex("BBBBBBBB"), Hex("AAAACCCC")));
}

// The start of a packet whose rest never came neither joins the next ones nor keeps them back.
TEST_F(KwanLinkTest, APacketCutShortIsDroppedAfterASilence) {
  const Bytes tag = Tag("AAAAAAAA");
  const Bytes cut(tag.begin(), tag.begin() + 6);
  // The first pass fills the table and the second the callback, so each ends up with the two whole
  // tags of its own pass.
  for (const bool to_callback : {false, true}) {
    if (to_callback) CollectTags();
    Receive(cut);
    PumpFor(1500);
    Receive(Tag("11111111") + Tag("22222222"));
  }
  std::vector<Bytes> table;
  for (int index = 0; index < KwGetTagUIDCount(); ++index) {
    Bytes id(KW_MAX_TAG_SIZE);
    id.resize(KwGetTagUID(index, id.data()));
    table.push_back(id);
  }
  EXPECT_THAT(table, ElementsAre(Hex("11111111"), Hex("22222222")));
  EXPECT_THAT(tags_, ElementsAre(Hex("11111111"), Hex("22222222")));
}

// The silence is the line's, not the time between two polls: the instance's thread may be busy for
// long, in a slow callback, a call to a server, or the wait at a power resume.
TEST_F(KwanLinkTest, APacketWhoseRestCameWhileTheThreadWasBusyIsWhole) {
  CollectTags();
  const Bytes tag = Tag("C0FFEE01");
  for (const DWORD busy : {800, 1100, 3000}) {
    for (std::size_t cut = 1; cut < tag.size(); ++cut) {
      Receive({tag.begin(), tag.begin() + cut});
      // The rest arrives after 300 ms, while the thread sleeps and cannot poll. The line was
      // silent for that time only, however late the next poll is.
      device_->SendAfter(300, {tag.begin() + cut, tag.end()});
      Sleep(busy);
      PumpFor(10);
      EXPECT_THAT(std::exchange(tags_, {}), ElementsAre(Hex("C0FFEE01")))
          << "cut after " << cut << " bytes, busy for " << busy << " ms";
    }
  }
}

TEST_F(KwanLinkTest, ALineErrorDelaysThePacketsByOnePoll) {
  CollectTags();
  device_->RaiseLineError(CE_FRAME);
  Receive(Tag("11111111"));
  EXPECT_EQ(tags_.size(), 0u);
  // The poll that meets the error delivers nothing but loses nothing either: the same bytes give
  // the tag at the next one.
  PumpFor(10);
  EXPECT_EQ(tags_.size(), 1u);
}

TEST_F(KwanLinkTest, ACallbackThatDispatchesMessagesGetsEachTagOnceAndInOrder) {
  CollectTags([&] {
    // Polls from inside the callback while the second tag is still to be delivered. The third must
    // not overtake it.
    if (tags_.size() == 1) Receive(Tag("33333333"));
    return 1;
  });
  Receive(Tag("11111111") + Tag("22222222"));
  EXPECT_THAT(tags_, ElementsAre(Hex("11111111"), Hex("22222222"), Hex("33333333")));
}

TEST_F(KwanLinkTest, ARegisterReadTakesOnlyItsOwnResponse) {
  DWORD value = 0;
  device_->Expect(Hex("00 00 34 12 00000000"), Hex("00 00 34"));
  // The response is split, and its rest comes within the two seconds. The value is little-endian:
  // EFBEADDE is 0xDEADBEEF.
  device_->SendAfter(1500, Hex("12 EFBEADDE"));
  EXPECT_EQ(KwReadReaderRegister(0, 0x1234, &value), 1);
  EXPECT_EQ(value, 0xDEADBEEF);

  const Stopwatch stopwatch;
  // The first response names another register, the second has a wrong first byte. Both are refused
  // on arrival, so the two calls take 2 ms together and not 2 s each.
  device_->Expect(Hex("00 00 02 0A 00000000"), Hex("00 00 03 0A 01000000"));
  device_->Expect(Hex("00 00 06 07 00000000"), Hex("01 00 06 07 01000000"));
  EXPECT_EQ(KwGetMemoryBank(), -1);
  EXPECT_EQ(KwGetRfPowerAttenuation(), -100);
  EXPECT_EQ(stopwatch.Elapsed(), 2u);
}

TEST_F(KwanLinkTest, AWaitGivesUpAfterTwoSecondsAndKeepsAQuitRequest) {
  PostQuitMessage(7);
  DWORD value = 0;
  const Stopwatch stopwatch;
  EXPECT_EQ(KwReadReaderRegister(KW_REGISTER_OEM, 1, &value), 0);
  EXPECT_EQ(stopwatch.Elapsed(), 2002u);
  MSG message;
  // GetMessageW gives 0 for WM_QUIT. The wait has to leave the request, with its exit code, for
  // the caller's own message loop.
  EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), 0);
  EXPECT_EQ(message.wParam, 7u);
}

TEST_F(KwanLinkTest, ABabblingModuleAndASlowCallbackHoldUpNoWait) {
  // Seeded by default, so each run sends the same noise.
  std::minstd_rand random;
  const auto babble = [&] {
    Bytes noise(200);
    for (auto& byte : noise) byte = random();
    return noise + Tag("11111111");
  };
  CollectTags([&] {
    Sleep(15);  // Longer than the time between two polls.
    // Each tag brings the next one, so there is fresh input at every turn and the wait has to end
    // by the clock, not when the input dries up.
    device_->Send(babble());
    return 1;
  });
  device_->SendAfter(10, babble());
  DWORD value = 0;
  const Stopwatch stopwatch;
  EXPECT_EQ(KwReadReaderRegister(KW_REGISTER_OEM, 1, &value), 0);
  EXPECT_LT(stopwatch.Elapsed(), 2050u);
  EXPECT_GT(tags_.size(), 100u);
}

TEST_F(KwanLinkTest, AnUnpluggedModuleFailsEverythingAtOnce) {
  KwBeginReadTag();
  device_->Unplug();
  PumpFor(1000);

  BYTE buffer[2] = {};
  const Stopwatch stopwatch;
  // None of these may wait for its two seconds, as the stopwatch shows. The stop below still gives
  // 1, because losing the module does not end the reading.
  EXPECT_THAT((std::vector{KwReadTagMemory(0, 2, buffer), KwWriteTagMemory(0, 2, buffer),
                           KwLockTag(0, 0), KwSetRfPowerAttenuation(1), KwSetCWPowerOn(),
                           KwWriteReaderRegister(2, 0, 0), KwConnect(u"COM8:")}),
              testing::Each(0));
  EXPECT_EQ(KwFinishReadTag(), 1);
  EXPECT_EQ(stopwatch.Elapsed(), 0u);
}

}  // namespace
}  // namespace ov410::test
