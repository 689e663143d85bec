/*
 * Runs continuous, timed, single-tag, synchronous and alarm inventories against simulated tags,
 * and checks the texts, window messages and host calls that come of them. The fixture has already
 * opened the radio, so a test begins an operation and lets time pass. TakeResults fetches a result
 * for each message, which lets a waiting inventory go on, whereas Sleep and a plain TakeMessages
 * leave the results queued. TakeHostCalls empties the record, so a check sees the calls since the
 * one before.
 */
#include "tests/uhfradio/radio_test.h"

namespace ov410::test {
namespace {

using RadioInventoryTest = OpenRadioTest;
using testing::AllOf;
using testing::Each;
using testing::Field;
using testing::IsSupersetOf;
using testing::SizeIs;

// The lparam is left out: it is what OVKSUHF_GET_RESULT_MESSAGE takes to tell one result from
// another.
auto IsMessage(UINT id, WPARAM wparam) {
  return AllOf(Field(&Message::id, id), Field(&Message::wparam, wparam));
}

TEST_F(RadioInventoryTest, EachTagWaitsForThePreviousToBeFetched) {
  EXPECT_EQ(OVKSUHF_ReadEPC_Continuous(), 1);
  // The fourth text is the first tag again: after the three tags the inventory starts over.
  for (const char* epc : {"0800AAAA", "0800BBBB", "0800BCCC", "0800AAAA"}) {
    // One message in a whole second means that nothing more is posted until the fetch below.
    EXPECT_THAT(window_.TakeMessages(1000), ElementsAre(IsMessage(2634, 4)));
    EXPECT_EQ(TextFrom(OVKSUHF_GET_RESULT), epc);
  }
  // The list is exact and in order. A single RFID_18K6CTagInventory serves all four fetches.
  EXPECT_THAT(TakeHostCalls(),
              ElementsAre("RFID_18K6CSetCurrentSingulationAlgorithm 3",
                          "RFID_18K6CGetSingulationAlgorithmParameters 3",
                          "RFID_18K6CSetSingulationAlgorithmParameters 3 5 2 8",
                          "RFID_18K6CGetQueryTagGroup", "RFID_18K6CSetQueryTagGroup 0 0 0",
                          "RFID_AntennaPortGetConfiguration 0", "RFID_RadioSetOperationMode 0",
                          "RFID_AntennaPortSetConfiguration 0 300 60000 8192",
                          "RFID_18K6CTagInventory 0 0"));
}

TEST_F(RadioInventoryTest, StopEndsAWaitingInventoryWithoutLosingItsTag) {
  OVKSUHF_ReadEPC_Continuous();
  Sleep(1000);
  // Stopping a running inventory gives 0 and posts just that inventory's end. With none running,
  // the call below gives 1 and posts its own "OK" under message 2635.
  EXPECT_EQ(OVKSUHF_Stop(), 0);
  Sleep(1000);
  EXPECT_FALSE(UhfrfidRadio().State().busy);
  // 0800AAAA was queued and 0800BBBB held back behind it; the held tag still comes out before the
  // closing text.
  EXPECT_THAT(TakeResults(), ElementsAre("0800AAAA", "0800BBBB", "Multi Read Stop"));

  EXPECT_EQ(OVKSUHF_Stop(), 1);
  EXPECT_THAT(window_.TakeMessages(), ElementsAre(IsMessage(2635, 1)));
  EXPECT_EQ(TextFrom(OVKSUHF_GET_RESULT), "OK");
}

TEST_F(RadioInventoryTest, TenThousandTagsReachASlowApplicationOnceEachAndInOrder) {
  constexpr std::uint16_t kTags = 10'000;
  std::vector<Tag> tags;
  for (std::uint16_t serial = 0; serial < kTags; ++serial) {
    Bytes epc;
    // Serial 258 becomes the bytes 01 02 and is expected as "08000102".
    AppendBigEndian(epc, serial);
    tags.emplace_back(epc);
  }
  TheTagField().Place(std::move(tags));

  OVKSUHF_ReadEPC_Continuous();
  for (int serial = 0; serial < kTags; ++serial) {
    MSG message;
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    Sleep(50);
    // The peek has to precede the fetch, which is what allows the next message.
    ASSERT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_EQ(TextFrom(OVKSUHF_GET_RESULT), Format("0800%04X", serial));
  }
}

TEST_F(RadioInventoryTest, TheScanTimeEndsAnInventoryOfTheMaskedTags) {
  OVKSUHF_SET_QValue(14);
  OVKSUHF_SET_Session('2');
  OVKSUHF_SET_ScanTime(2);
  // Drops the setters' "OK" texts, which would upset the count below.
  TakeResults();

  EXPECT_EQ(OVKSUHF_ReadUID_TagSelect('y', u"b"), 1);
  // Two tags match the mask, and 1999 ms hold 199 rounds of 10 ms, so 398 texts are due.
  EXPECT_THAT(TakeResults(1999), AllOf(SizeIs(2 * 199), Each(testing::StartsWith("0800B"))));
  EXPECT_EQ(TakeResults(1).back(), "Multi Read Stop");
  // The mask "b" is one hex digit, hence 4 bits. A Q of 14 ranges from 11 to 15: three either way,
  // cut at 15, just as the default 5 gives 2 and 8.
  EXPECT_THAT(TakeHostCalls(),
              IsSupersetOf({"RFID_18K6CSetSelectCriteria 1 32 4",
                            "RFID_18K6CSetSingulationAlgorithmParameters 3 14 11 15",
                            "RFID_18K6CSetQueryTagGroup 3 2 0", "RFID_RadioSetOperationMode 1",
                            "RFID_18K6CTagInventory 0 1"}));

  // Seventy digits are 280 bits, but the length passed on stops at 255.
  OVKSUHF_ReadUID_TagSelect('y', std::u16string(70, u'f').c_str());
  EXPECT_THAT(TakeHostCalls("Criteria"), ElementsAre("RFID_18K6CSetSelectCriteria 1 32 255"));
}

TEST_F(RadioInventoryTest, ASingleTagInventoryTriesUntilATagComesOrTimeIsUp) {
  SetScanTime(1);
  TheTagField().Place({});
  OVKSUHF_ReadUID('e');
  EXPECT_THAT(TakeResults(999), IsEmpty());
  EXPECT_THAT(TakeResults(1), ElementsAre("Not Detect"));
  EXPECT_THAT(TakeHostCalls(), IsSupersetOf({"RFID_18K6CSetSingulationAlgorithmParameters 3 0 0 3",
                                             "RFID_AntennaPortSetConfiguration 0 300 100 2",
                                             "RFID_18K6CTagInventory 1 0"}));

  OVKSUHF_ReadUID('e');
  Sleep(505);
  // The tags arrive about halfway through the second. Two are placed, yet one is reported and the
  // read ends.
  TheTagField().Place({Tag(Hex("1234")), Tag(Hex("5678"))});
  EXPECT_THAT(TakeResults(), ElementsAre("08001234", "OK"));

  OVKSUHF_SET_ContinueModeONOff(1);
  TakeResults();
  OVKSUHF_ReadUID('e');
  // The scan time of one second is still set, but in continue mode the reads go on past it, one
  // each 10 ms, until the stop.
  EXPECT_THAT(TakeResults(3005), AllOf(SizeIs(300), Each("08001234")));
  OVKSUHF_Stop();
  EXPECT_THAT(TakeResults(), ElementsAre("OK"));
}

TEST_F(RadioInventoryTest, TheSynchronousInventoryQueuesNothingAndCanBeStopped) {
  const auto read = [](const WCHAR* mask, int expected) {
    return TextFrom([&](WCHAR* text) {
      EXPECT_EQ(OVKSUHF_InventoryOnce_TagSelect_Done(text, mask), expected);
    });
  };
  EXPECT_EQ(read(u"BC", 0), "0800BCCC");
  EXPECT_EQ(read(u"BX", -5), "untouched");
  // The read blocks this thread while no tag matches, so the stop has to come from another.
  const InBackground stopper([] {
    Sleep(5005);
    OVKSUHF_Stop();
  });
  EXPECT_EQ(read(u"77", -2), "untouched");
  EXPECT_THAT(TakeResults(), IsEmpty());
}

TEST_F(RadioInventoryTest, WhyAnInventoryDidNotStartIsPostedEvenWhenPolling) {
  OVKSUHF_HWND_EX(window_.handle(), OVKSUHF_MODE_POLLING, 0);
  OVKSUHF_ReadUID('j');
  OVKSUHF_ReadUID_TagSelect('a', nullptr);
  OVKSUHF_ReadUID_TagSelect('e', nullptr);
  OVKSUHF_ReadUID_TagSelect('y', u"1 2");
  EXPECT_THAT(TakeResults(), ElementsAre("Invalid Parameter", "Not Supported", "Invalid Parameter",
                                         "Invalid Parameter"));

  for (const char* call : {"RFID_18K6CSetCurrentSingulationAlgorithm", "RFID_18K6CSetQueryTagGroup",
                           "RFID_AntennaPortGetConfiguration", "CreateEventW", "CreateThread"}) {
    MakeFail(call);
    // The start gives 1 even when it fails; the posted text is what tells the caller.
    EXPECT_EQ(OVKSUHF_ReadEPC_Continuous(), 1);
    EXPECT_THAT(TakeResults(), ElementsAre("Command Error")) << call;
  }

  SetBatteryPercent(10);
  OVKSUHF_ReadEPC_Continuous();
  // An alarm scan is refused while the inventory runs. Its "Command Error" is the one text posted,
  // since tags that are polled for post no message.
  EXPECT_EQ(OVKSUHF_EASAlarm_Ucode(0), 0);
  EXPECT_THAT(TakeResults(), ElementsAre("Command Error"));
  EXPECT_EQ(TextFrom(OVKSUHF_GET_EPC), "0800BCCC");

  OVKSUHF_Close();
  OVKSUHF_ReadUID('f');
  // The library is still closed here, so the battery is checked before whether it is open.
  SetBatteryPercent(9);
  OVKSUHF_ReadEPC_Continuous();
  EXPECT_THAT(TakeResults(), ElementsAre("Not Opened", "Insufficient PDA Power"));
}

TEST_F(RadioInventoryTest, ABatteryThatRunsLowEndsTheInventory) {
  TheTagField().Place({});
  OVKSUHF_ReadEPC_Continuous();
  Sleep(105);
  SetBatteryPercent(8);
  EXPECT_THAT(TakeResults(), ElementsAre("Insufficient PDA Power", "Multi Read Stop"));
}

TEST_F(RadioInventoryTest, OnlySoundPacketsMakeTagsAndAnErrorStatusIsReported) {
  // The third field counts the 4-byte words after the 8-byte header, low byte first: 0400 stands
  // for 16 bytes.
  const Bytes bad_crc = Hex("01 01 0500 0400 0000  00000000 00000000 00000000 0000 0000");
  const Bytes no_data = Hex("01 00 0500 0300 0000  00000000 00000000 00000000");
  // 0700 promises 28 bytes, but 16 follow.
  const Bytes cut_off = Hex("01 00 0500 0700 0000  00000000 00000000 00000000 3000 1111");
  const std::pair<Bytes, Texts> cases[] = {
      {bad_crc + no_data + TagAnswers() + cut_off, {"0800AAAA", "Multi Read Stop"}},
      {CommandEnds("1003"), {"Multi Read Stop"}},
      {CommandEnds("1A03"), {"Check Antenna", "Multi Read Stop"}},
      {CommandEnds("0503"), {"Try after cooled", "Multi Read Stop"}},
      {CommandEnds("0100"), {"Not Detect", "Multi Read Stop"}}};
  for (const auto& [packets, results] : cases) {
    Script({InventoryBegins() + packets});
    OVKSUHF_ReadEPC_Continuous();
    EXPECT_EQ(TakeResults(), results);
  }
}

TEST_F(RadioInventoryTest, ARadioThatIsGoneEndsEvenAnInventoryWithoutLimit) {
  TheTagField().Place({});
  OVKSUHF_ReadUID('e');
  Sleep(105);
  // Clears the calls that started the read, so that the last check lists what follows the loss.
  TakeHostCalls();
  UhfrfidRadio().Change([](RadioState& state) { state.attached = false; });
  EXPECT_THAT(TakeResults(), ElementsAre("Not Detect"));
  EXPECT_THAT(TakeHostCalls(), ElementsAre("RFID_MacClearError"));
}

TEST_F(RadioInventoryTest, AnAlarmScanReportsEachAlarmForItsTime) {
  OVKSUHF_SetEAS_Ucode_TagSelect(1, nullptr, nullptr);
  EXPECT_THAT(TakeResults(), ElementsAre("Success"));
  EXPECT_EQ(OVKSUHF_EASAlarm_Ucode(30), 1);
  EXPECT_THAT(TakeResults(1000), ElementsAre("EAS", "EAS", "EAS"));
}

// ---- The queue ----

TEST_F(RadioInventoryTest, AFullQueueLosesItsOldestResultAndTheInventoryGoesOn) {
  OVKSUHF_ReadEPC_Continuous();
  Sleep(1000);
  for (int i = 0; i < 28; ++i) OVKSUHF_SET_BuzzerOnOff(1);
  EXPECT_THAT(window_.TakeMessages(), SizeIs(29));

  // This is the thirtieth result and pushes out 0800AAAA. That frees the inventory to post
  // 0800BBBB, which pushes out one of the 28 "OK" texts. So 27 of them, the refusal and 0800BBBB
  // are left, 29 in all.
  OVKSUHF_SET_PowerControl(31);
  // Gives the inventory's thread its turn to post the tag.
  Sleep(0);
  for (int i = 0; i < 27; ++i) ASSERT_EQ(TextFrom(OVKSUHF_GET_RESULT), "OK");
  EXPECT_EQ(TextFrom(OVKSUHF_GET_RESULT), "Invalid Parameter");
  EXPECT_EQ(TextFrom(OVKSUHF_GET_RESULT), "0800BBBB");
}

TEST_F(RadioInventoryTest, AMessageFetchesItsOwnResultAndDropsTheOlderOnes) {
  OVKSUHF_HWND_EX(window_.handle(), OVKSUHF_MODE_RSSI, 0);
  OVKSUHF_SET_PowerControl(31);
  OVKSUHF_ReadUID('e');
  const std::vector<Message> messages = window_.TakeMessages(100);
  ASSERT_THAT(messages, SizeIs(3));
  const auto fetch = [&](int index) {
    return TextFrom(
        [&](WCHAR* text) { OVKSUHF_GET_RESULT_MESSAGE(text, 0, 0, messages[index].lparam); });
  };
  // Message 0 is the refused power, 1 the tag and 2 the closing "OK". Fetching 1 also discards 0,
  // so both fetches after it come back empty.
  EXPECT_EQ(fetch(1), "0800AAAA,RSSI=-62.3");
  EXPECT_EQ(fetch(1), "");
  EXPECT_EQ(fetch(0), "");
  // A null buffer still takes the "OK" out of the queue: the next call gives 0 and an empty text.
  EXPECT_EQ(OVKSUHF_GET_RESULT(nullptr), 1);
  EXPECT_EQ(TextFrom([](WCHAR* text) { EXPECT_EQ(OVKSUHF_GET_RESULT(text), 0); }), "");
}

}  // namespace
}  // namespace ov410::test
