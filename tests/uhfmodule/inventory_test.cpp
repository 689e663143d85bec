/*
 * Checks how tag reading runs from KwBeginReadTag to KwFinishReadTag: when rounds start, where
 * their tags go and who may interfere. Packets are taken in when the library polls, which in most
 * tests means while the test pumps messages. A tag goes to the table, or to the callback instead
 * once one is set. The next round starts after the end of the last one, or after two seconds
 * without a packet. Tests against the simulated module compare its trace of commands, and those
 * against the scripted device give the exact bytes.
 */
#include "tests/uhfmodule/kwan_test.h"

namespace ov410::test {
namespace {

using simulator::TheTagField;
using testing::Each;
using testing::ElementsAre;

using KwanInventoryTest = KwanModuleTest;
using KwanTableTest = KwanScriptTest;

// The call gives the length of the ID, to which the buffer is cut. An index outside the table
// gives 0 and so an empty ID.
Bytes IdAt(int index) {
  Bytes id(KW_MAX_TAG_SIZE);
  id.resize(KwGetTagUID(index, id.data()));
  return id;
}

TEST_F(KwanInventoryTest, RoundsFollowEachOtherAtTheIntervalAndFillTheTable) {
  KwSetReadingInterval(200);
  EXPECT_EQ(KwFinishReadTag(), 0);
  EXPECT_EQ(KwBeginReadTag(), 1);
  EXPECT_EQ(KwBeginReadTag(), 0);
  EXPECT_EQ(KwIsRunTagRead(), 1);
  PumpFor(600);
  EXPECT_EQ(KwFinishReadTag(), 1);
  EXPECT_EQ(KwIsRunTagRead(), 0);
  // Reading has stopped, so this second wait must add no #15 to the trace: the three in it belong
  // to the first 600 ms, one for each interval of 200 ms.
  PumpFor(600);
  EXPECT_EQ(module_->TakeTrace(),
            "901=5003 902=3 903=40F6 904=0 905=1 #15 #15 #15 abort 200=1 #20");

  EXPECT_EQ(KwGetTagUIDCount(), 3);
  EXPECT_EQ((std::vector{IdAt(0), IdAt(1), IdAt(2)}), TheTagField().Inventory());
  EXPECT_EQ(KwGetTagReadCount(2), 3);
  KwDeleteAllDB();
  EXPECT_EQ(KwGetTagUIDCount(), 0);
}

TEST_F(KwanTableTest, KeepsOneSortedRecordForEachKey) {
  // The length field 2600 is 0x26 = 38 words of four bytes, or 152 bytes: 12 of fixed fields and
  // an ID of 140. The table keeps the first 132 of them.
  const Bytes long_tag = Hex("01 00 0500 2600 0000") + Bytes(12) + Bytes(140, 0xF0);
  Receive(Tag("30000000") + long_tag + Tag("12340000") + Tag("20000000") + Tag("12340000"));
  const LONGLONG first_time = KWGetTagReadTime(0);
  // The flag 80 cuts two bytes, which leaves the ID 1234. Filled up with zeros this is the same
  // key as 12340000, so the record is counted a third time and takes over the new length.
  Receive(Hex("01 80 0500 0400 0000 00000000 00000000 00000000 1234FFFF"));

  EXPECT_THAT((std::vector{IdAt(0), IdAt(1), IdAt(2), IdAt(3)}),
              ElementsAre(Hex("1234"), Hex("20000000"), Hex("30000000"), Bytes(132, 0xF0)));
  EXPECT_EQ(KwGetTagReadCount(0), 3);
  EXPECT_EQ(KwGetTagReadCount(1), 1);
  // The two reads are one Receive, or 10 ms, apart, so the read time counts in microseconds.
  EXPECT_EQ(KWGetTagReadTime(0) - first_time, 10'000);
  for (const int index : {-1, 4}) {
    EXPECT_EQ(IdAt(index).size() + KwGetTagReadCount(index) + KWGetTagReadTime(index), 0u);
  }
  EXPECT_EQ(KwGetTagUID(0, nullptr), 0);
}

TEST_F(KwanTableTest, ACallbackGetsTheTagsInsteadWithOneByteMore) {
  // The byte behind the ID is the first one of the packet's third fixed field, here 7A. The length
  // passed in does not include it: it is 3 for this tag.
  const auto callback = [](int length, BYTE* data, void* context) {
    *static_cast<ByteView*>(context) = ByteView(data, length + 1);
    return 1;
  };
  ByteView seen;
  EXPECT_EQ(KwSetCallbackFunction(callback, &seen), 1);
  // A null callback is refused and leaves the one before in place, as the tag below shows.
  EXPECT_EQ(KwSetCallbackFunction(nullptr, nullptr), 0);
  Receive(Hex("01 40 0500 0400 0000 00000000 00000000 7A000000 AABBCC00"));
  EXPECT_THAT(seen, ElementsAre(0xAA, 0xBB, 0xCC, 0x7A));
  EXPECT_EQ(KwGetTagUIDCount(), 0);
}

TEST_F(KwanTableTest, ARoundWhoseEndASettingDiscardsIsFollowedByTheNextAllTheSame) {
  const Bytes inventory = Hex("01 00 00 F0 0F000000");
  const auto rounds_started = [&] {
    const auto writes = device_->TakeWrites();
    // TakeWrites empties the record, so each count covers the time since the last one.
    return std::ranges::count(writes, inventory, &simulator::ScriptedDevice::Write::bytes);
  };
  EXPECT_EQ(KwBeginReadTag(), 1);
  EXPECT_EQ(rounds_started(), 1);

  device_->Send(End());
  // The write throws away the end that waits unread in the port, so the library never learns that
  // the round is over.
  EXPECT_EQ(KwSetMemoryBank(1), 1);
  // Long enough for one time-out of 2 s and too short for two, hence exactly one new round.
  PumpFor(2500);
  EXPECT_EQ(rounds_started(), 1);
  Receive(End());
  EXPECT_EQ(rounds_started(), 1);
  EXPECT_EQ(KwIsRunTagRead(), 1);
}

// Whatever became of its end, a round that the module has been silent in for 2 s is over, and the
// next one starts. A round that goes on sending packets, of any kind, is left to end by itself.
TEST_F(KwanTableTest, TwoSecondsOfSilenceInARoundStartTheNext) {
  const Bytes end = End();
  const Bytes read_bank = Hex("00 00 02 0A 00000000");
  const struct {
    const char* round;  // What comes after the round's first tag.
    std::function<void()> script;
    // When they start, in milliseconds from the first one. The first tag comes with the next poll.
    std::vector<DWORD> next_rounds;
  } cases[] = {
      {"an end cut short", [&] { Receive(Bytes(end.begin(), end.begin() + 6)); }, {2000, 4001}},
      {"no end", [] {}, {2002, 4003}},
      {"an end taken for the response to a register read",
       [&] {
         // The register read gets the end packet in place of its response and fails, and the end
         // is lost to the round.
         device_->Expect(read_bank, end);
         EXPECT_EQ(KwGetMemoryBank(), -1);
       },
       {2000, 4001}},
      {"register responses and no packet",
       [&] {
         // Six reads 500 ms apart fill 3 s with responses, yet the next round starts at 2000 ms: a
         // response does not count as a sign of life from the round.
         for (int read = 0; read < 6; ++read) {
           device_->Expect(read_bank, Hex("00 00 02 0A 01000000"));
           EXPECT_EQ(KwGetMemoryBank(), 1);
           PumpFor(500);
         }
       },
       {2000, 4001}},
      {"packets every 1.5 s for 3 s, and the end",
       [&] {
         // The script starts at 10 ms, so packets go out at 1500 and 3000 ms, each less than 2 s
         // after the one before. The round lasts until its end, and the next starts at 3009 ms. A
         // time-out of that one would fall after the 5 s that are watched.
         PumpFor(1490);
         Receive(Hex("01 01 0500 0400 0000 00000000 00000000 00000000 0BAD0BAD"));  // A CRC error.
         PumpFor(1490);
         Receive(Tag("33333333") + end);
       },
       {3009}},
      {"the end just before the 2 s",
       [&] {
         // The end goes out at 1990 ms, when the time-out is almost due. The two together may
         // start one round, not two.
         PumpFor(1980);
         Receive(end);
       },
       {2001, 4002}},
      {"a stop", [] { EXPECT_EQ(KwFinishReadTag(), 1); }, {}},
      {"a power resume", [&] { SendMessageW(Dialog(), KW_MSG_POWER_RESUMED, 0, 0); }, {2000, 4001}},
      {"a power resume, after which the module answers",
       [&] {
         // With this command answered, reading resumes at 1172 ms and need not wait for the
         // time-out.
         device_->Expect(Hex("01 00 00 F0 19000000"), end);
         SendMessageW(Dialog(), KW_MSG_POWER_RESUMED, 0, 0);
       },
       {1172, 3173}},
  };

  const Bytes inventory = Hex("01 00 00 F0 0F000000");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.round);
    EXPECT_EQ(KwBeginReadTag(), 1);
    const DWORD begin = GetTickCount();
    // Takes away the command of the first round, so that the list below holds later ones only.
    device_->TakeWrites();
    Receive(Tag("11111111"));
    c.script();
    // Fills up to 5 s from the start, however long the script took.
    PumpFor(begin + 5000 - GetTickCount());

    std::vector<DWORD> next_rounds;
    for (const auto& write : device_->TakeWrites()) {
      if (write.bytes == inventory) next_rounds.push_back(write.tick_count - begin);
    }
    EXPECT_EQ(next_rounds, c.next_rounds);
    EXPECT_EQ(KwIsRunTagRead(), !c.next_rounds.empty());
    KwFinishReadTag();
  }
}

// A restart in the middle of a round would discard the tags that wait to be read.
TEST_F(KwanInventoryTest, ARoundOfThreeSecondsIsNeitherRestartedNorRobbedOfATag) {
  module_->SetInventoryTime(3000);
  // Far longer than the test, so that a second round could only come from a wrong restart.
  KwSetReadingInterval(10'000);
  CollectTags();
  EXPECT_EQ(KwBeginReadTag(), 1);
  PumpFor(3100);
  EXPECT_EQ(KwFinishReadTag(), 1);
  EXPECT_THAT(module_->TakeTrace(), testing::EndsWith("905=1 #15 abort 200=1 #20"));
  EXPECT_EQ(tags_.size(), module_->tags_reported());
  EXPECT_GT(tags_.size(), 3000u);
}

TEST_F(KwanInventoryTest, ACallbackThatGivesZeroFinishesTheReading) {
  CollectTags([] { return 0; });
  KwBeginReadTag();
  module_->TakeTrace();
  PumpFor(200);
  EXPECT_EQ(KwIsRunTagRead(), 0);
  EXPECT_EQ(module_->TakeTrace(), "abort 200=1 #20");
}

TEST_F(KwanInventoryTest, ACallbackMayCloseTheInstanceAndOpenAnother) {
  CollectTags([] {
    EXPECT_EQ(KwInstanceClose(), 1);
    EXPECT_EQ(KwInstanceOpen(), 1);
    EXPECT_EQ(KwConnect(u"COM8:"), 1);
    EXPECT_EQ(KwBeginReadTag(), 1);
    return 0;  // This is for the instance that has gone.
  });
  KwBeginReadTag();
  PumpFor(500);
  // The new instance has no callback, so its three tags go to the table and tags_ keeps the single
  // one from before.
  EXPECT_EQ(tags_.size(), 1u);
  EXPECT_EQ(KwIsRunTagRead(), 1);
  EXPECT_EQ(KwGetTagUIDCount(), 3);
}

TEST_F(KwanInventoryTest, ACallbackMayAccessATagAndNoTagComesTwice) {
  CollectTags([&] {
    // Stops and locks at the first tag alone. The other tags of the round still arrive after that,
    // each of them once.
    if (tags_.size() > 1) return 1;
    KwFinishReadTag();
    // The end of the inventory, which is still waiting to be dispatched, is not this command's.
    EXPECT_EQ(KwLockTag(0x00802, 0), 1);
    return 1;
  });
  KwBeginReadTag();
  PumpFor(200);
  EXPECT_EQ(tags_, TheTagField().Inventory());
}

TEST_F(KwanInventoryTest, AnotherThreadRestartsWhateverTheWindowsThreadIsDoing) {
  const auto restart = [] {
    EXPECT_EQ(KwFinishReadTag(), 1);
    Sleep(3);
    EXPECT_EQ(KwBeginReadTag(), 1);
  };
  KwShowDebugWindow(1);
  CollectTags([&] {
    if (tags_.size() == 1) {
      // The callback waits for the other thread, and answers no message meanwhile.
      const InBackground other(restart);
      // Sleep dispatches no messages. The other thread can be done by now only if neither call
      // waits for this one.
      Sleep(50);
      EXPECT_TRUE(other.IsDone());
    }
    return 1;
  });
  KwBeginReadTag();
  PumpFor(100);

  InBackground other([&] {
    // The pauses grow from 0 to 49 ms, so that the restarts fall at different points of a round.
    for (int i = 0; i < 50; ++i) {
      restart();
      Sleep(i);
    }
  });
  ASSERT_TRUE(PumpUntil([&] { return other.IsDone(); }));
  // One empty entry stands in for the first tag: the size is then 2 at the next one, and the
  // callback does not wait for another thread again. More than 6 entries below mean at least six
  // real tags, two rounds of three.
  tags_ = {{}};
  PumpFor(100);
  EXPECT_GT(tags_.size(), 6u);
}

TEST_F(KwanInventoryTest, TagsThatAWaitOnAnotherThreadReceivesReachTheCallbackOnTheWindowsThread) {
  std::vector<DWORD> threads;
  CollectTags([&] {
    threads.push_back(GetCurrentThreadId());
    return 1;
  });
  KwBeginReadTag();
  InBackground([] {
    BYTE data[4];
    KwReadTagMemory(4, 4, data);
  }).Join();
  // The other thread's wait has taken the packets in, but this thread has not pumped yet, so the
  // callback has not run.
  EXPECT_TRUE(tags_.empty());

  PumpFor(50);
  ASSERT_GE(tags_.size(), 3u);
  EXPECT_EQ(std::vector(tags_.begin(), tags_.begin() + 3), TheTagField().Inventory());
  EXPECT_THAT(threads, Each(GetCurrentThreadId()));
}

TEST_F(KwanInventoryTest, AnotherThreadMayCloseTheInstanceInTheMiddleOfAReading) {
  // Kept from before the close, since afterwards there is no dialog left to find.
  const HWND dialog = Dialog();
  KwBeginReadTag();
  const InBackground other([&] {
    Sleep(55);
    EXPECT_EQ(KwInstanceClose(), 1);
    EXPECT_FALSE(IsWindow(dialog));
  });
  // A window can be destroyed only by the thread that created it, so the close on the other thread
  // depends on this one dispatching messages.
  PumpFor(100);
  EXPECT_TRUE(other.IsDone());
  EXPECT_FALSE(wince::control::SettingsOfPort(8));
}

}  // namespace
}  // namespace ov410::test
