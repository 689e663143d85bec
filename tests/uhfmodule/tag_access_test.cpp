/*
 * Tests reading, writing, locking and killing a tag, first against the simulated module and then
 * against scripted replies. An access reads register 903, sets it to 0, does its work and puts the
 * old value back as its last frame, and several traces check that this also happens after a
 * failure. Read and Write wrap the exports so that a test can compare whole byte strings.
 */
#include <numeric>

#include "tests/uhfmodule/kwan_test.h"
#include "wince/control/faults.h"

namespace ov410::test {
namespace {

using simulator::TheTagField;
using testing::EndsWith;
using testing::HasSubstr;

using KwanAccessTest = KwanModuleTest;
using KwanReplyTest = KwanScriptTest;

// Empty if the read fails, which must leave the buffer alone.
Bytes Read(int position, int count) {
  const Bytes untouched(count, 0xEE);
  Bytes buffer = untouched;
  if (KwReadTagMemory(position, count, buffer.data())) return buffer;
  EXPECT_EQ(buffer, untouched);
  return {};
}

int Write(int position, const Bytes& data) {
  return KwWriteTagMemory(position, data.size(), data.data());
}

TEST_F(KwanAccessTest, ReadsWithQAtZeroAndRoundsAnOddCountUp) {
  EXPECT_EQ(Read(4, 5), Hex("30 34 02 42 0C"));
  // Position and count go out in words: byte 4 is word 2, and 5 bytes need 3 words, whose last
  // byte is not handed out.
  EXPECT_EQ(module_->TakeTrace(), "903? 903=0 A03=2 A04=3 #16 903=40F6");

  TheTagField().Place({simulator::Tag(Hex("1234"), 128)});
  KwSetMemoryBank(3);
  EXPECT_EQ(Read(0, 236), Bytes(236));
  EXPECT_EQ(Read(254, 4), Bytes());  // Past the end of the bank.
}

TEST_F(KwanAccessTest, WritesInChunksOfThirtyBytes) {
  KwSetMemoryBank(3);
  module_->TakeTrace();
  Bytes data(64);
  std::iota(data.begin(), data.end(), 0x10);
  EXPECT_EQ(Write(2, data), 1);

  const std::string trace = module_->TakeTrace();
  // The 32 words go out as 15, 15 and 2, at the word addresses 1, 10 and 1F in hexadecimal. Each
  // data register carries its index above the word, so A17=E2C2D is index 14 with the bytes 2C 2D.
  EXPECT_THAT(trace, testing::StartsWith("903? 903=0 A04=F A03=1 A09=1011 A0A=11213 "));
  EXPECT_THAT(trace, HasSubstr(" A17=E2C2D #17 A04=F A03=10 A09=2E2F "));
  EXPECT_THAT(trace, EndsWith(" #17 A04=2 A03=1F A09=4C4D A0A=14E4F #17 903=40F6"));
  EXPECT_EQ(Read(2, 64), data);
}

TEST_F(KwanAccessTest, BadArgumentsSendNothing) {
  BYTE buffer[237] = {};
  EXPECT_THAT((std::vector{KwReadTagMemory(0, 237, buffer), KwReadTagMemory(0, -1, buffer),
                           KwReadTagMemory(0, 2, nullptr), KwWriteTagMemory(0, 0, buffer),
                           KwWriteTagMemory(0, 3, buffer), KwWriteTagMemory(0, 66, buffer),
                           KwWriteTagMemory(-2, 2, buffer), KwWriteTagMemory(0, 2, nullptr)}),
              testing::Each(0));
  EXPECT_EQ(module_->TakeTrace(), "");
}

TEST_F(KwanAccessTest, TriesAsOftenAsItIsAllowed) {
  EXPECT_EQ(KwGetReadRetryCount(), 8);
  EXPECT_EQ(KwGetWriteRetryCount(), 16);
  module_->MissAccesses(7);
  EXPECT_EQ(Read(4, 2), Hex("3034"));
  module_->MissAccesses(8);
  EXPECT_EQ(Read(4, 2), Bytes());

  KwSetReadRetryCount(0);
  module_->TakeTrace();
  EXPECT_EQ(Read(4, 2), Bytes());
  // With no tries allowed, Q is still lowered and restored, but the access command #16 is missing.
  EXPECT_EQ(module_->TakeTrace(), "903? 903=0 A03=2 A04=1 903=40F6");

  KwSetWriteRetryCount(2);
  module_->MissAccesses(2);
  EXPECT_EQ(Write(4, Bytes(32)), 0);
  // Two misses use up the tries of the first chunk, so the second chunk is not begun.
  EXPECT_THAT(module_->TakeTrace(), EndsWith("A17=E0000 #17 #17 903=40F6"));
}

TEST_F(KwanAccessTest, AWriteWhoseAddressDidNotGoOutIsNotStarted) {
  // The fourth frame is lost, the one that puts the address in A03. Sending #17 after that would
  // write to whatever address the register held before.
  wince::control::MakeFail("WriteFile", 1, 3);
  EXPECT_EQ(Write(8, Hex("FFFF")), 0);
  EXPECT_EQ(module_->TakeTrace(), "903? 903=0 A04=1 903=40F6");
}

TEST_F(KwanAccessTest, LocksAndKillsAndLeavesNoPasswordInTheModule) {
  KwSetMemoryBank(0);
  // The first four bytes serve as the kill password and the last four as the access password, as
  // the calls below show.
  ASSERT_EQ(Write(0, Hex("0BADF00D 11223344")), 1);
  KwSetMemoryBank(1);
  EXPECT_EQ(KwLockTag(0x8020, 0x99), 0);
  module_->TakeTrace();
  EXPECT_EQ(KwLockTag(0x8020, 0x11223344), 1);
  EXPECT_EQ(module_->TakeTrace(), "903? 903=0 A06=11223344 A05=8020 #18 A06=0 903=40F6");
  EXPECT_EQ(Write(4, Hex("FFFF")), 0);

  EXPECT_EQ(KwKillTag(0x11223344, 0x99), 0);
  module_->TakeTrace();
  EXPECT_EQ(KwKillTag(0x11223344, 0x0BADF00D), 1);
  EXPECT_EQ(module_->TakeTrace(), "903? 903=0 A06=11223344 A07=BADF00D #19 A06=0 A07=0 903=40F6");
  EXPECT_TRUE(TheTagField().At(0).killed());
}

TEST_F(KwanAccessTest, AnAccessInsideAnotherFailsAndDoesNotDisturbIt) {
  TestWindow window;
  window.OnMessage([](const Message&) { EXPECT_EQ(Read(8, 2), Bytes()); });
  PostMessageW(window.handle(), WM_USER, 0, 0);
  // The miss makes the outer read try again, so the second #16 shows that it carries on after the
  // window procedure's inner read has been turned away.
  module_->MissAccesses(1);
  EXPECT_EQ(Read(4, 2), Hex("3034"));
  EXPECT_EQ(window.TakeMessages().size(), 1u);
  EXPECT_EQ(module_->TakeTrace(), "903? 903=0 A03=2 A04=1 #16 #16 903=40F6");
}

TEST_F(KwanAccessTest, ClosingFromAWindowProcedureEndsTheWaitAtOnce) {
  TestWindow window;
  window.OnMessage([](const Message&) { EXPECT_EQ(KwInstanceClose(), 1); });
  PostMessageW(window.handle(), WM_USER, 0, 0);
  const Stopwatch stopwatch;
  EXPECT_EQ(Read(4, 2), Bytes());
  // The five frames up to and including #16 take these 5 ms, so no time goes into waiting for the
  // tag.
  EXPECT_EQ(stopwatch.Elapsed(), 5u);
}

TEST_F(KwanReplyTest, AReadHandsOutOnlyWhatItsOwnReplyHolds) {
  // A good reply. Its length 0500, low byte first, counts five groups of four bytes after the
  // first eight bytes. Three groups precede the data, which leaves 8 bytes, and the last of them
  // is filler. So a read of 7 succeeds and one of 8 must fail.
  const Bytes seven_bytes =
      Hex("01 40 0600 0500 0000 00000000 C2000000 00000000 01020304 050607FF");
  const struct {
    Bytes reply;
    int count;
    Bytes result;
  } cases[] = {
      {seven_bytes, 7, Hex("01020304 050607")},
      {seven_bytes, 8, {}},
      {{}, 2, {}},
      {Hex("01 01 0600 0400 0000 00000000 C2030000 00000000 01020304"), 2, {}},
      {Hex("01 00 0600 0400 0000 00000000 C3000000 00000000 01020304"), 2, {}},
      {Hex("01 C0 0600 0200 0000 00000000 C2000000"), 2, {}},
      {Hex("01 00 0730 0400 0000 00000000 C2000000 00000000 01020304"), 2, {}},
  };
  // One try for each read, so that a case uses up just its own scripted reply.
  KwSetReadRetryCount(1);
  device_->Always(Hex("00 00 03 09 00000000"), Hex("00 00 03 09 F6400000"));
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    device_->Expect(Hex("01 00 00 F0 10000000"), c.reply + End());
    EXPECT_EQ(Read(0, c.count), c.result);
  }
}

TEST_F(KwanReplyTest, QComesBackFromTheModuleOrElseFromTheSetting) {
  KwSetGen2QValue(9);
  // This script holds no answer to the read of 903, so the value to restore is built from the Q of
  // 9 that was set: 40F9, low byte first. Once the device does answer, its own value goes back
  // unchanged.
  device_->Always(Hex("01 00 00 F0 12000000"), End());
  KwLockTag(0, 0);
  EXPECT_EQ(device_->TakeWrites().back().bytes, Hex("01 00 03 09 F9400000"));

  device_->Expect(Hex("00 00 03 09 00000000"), Hex("00 00 03 09 78563412"));
  KwLockTag(0, 0);
  EXPECT_EQ(device_->TakeWrites().back().bytes, Hex("01 00 03 09 78563412"));
}

}  // namespace
}  // namespace ov410::test
