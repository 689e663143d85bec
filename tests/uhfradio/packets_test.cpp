// What the application makes of packets that the simulated tags never cause.

#include "tests/uhfradio/radio_test.h"

namespace ov410::test {
namespace {

class RadioPacketsTest : public OpenRadioTest {
 protected:
  // The results of a read during which a tag is addressed, and these packets follow.
  Texts ResultsOf(const Bytes& packets) {
    Script({AccessBegins() + TagAnswers() + packets + CommandEnds()});
    // The call is the same read whatever command the packets name, so differences in the results
    // come from the packets alone.
    OVKSUHF_READ_USER_MEMORY(0, 1);
    return TakeResults();
  }
};

// An error sets the lowest flag. TagError carries its code in the packet's tag error field,
// MacError in the first data byte, and NoAnswer has none.
Bytes TagError(std::uint8_t code) { return AccessEnds(0x03, 0xC2, {}, code); }
Bytes MacError(std::uint8_t code) { return AccessEnds(0x01, 0xC2, {code, 0, 0, 0}); }
Bytes NoAnswer() { return AccessEnds(0x05, 0xC2); }

TEST_F(RadioPacketsTest, TheCommandCodeDecidesWhatAnAnswerMeans) {
  const std::pair<Bytes, Texts> cases[] = {
      {Hex("22 23 24 26 27 28 29 2B 2C 2E 30 31 C3 C4 C5 C6"), {"Success"}},
      {Hex("2A 2F C2"), {"12345678"}},
      {Hex("2D"), {}},
      {Hex("21 25 32 C1 C7"), {"Not Detect"}}};
  for (const auto& [commands, results] : cases) {
    for (const std::uint8_t command : commands) {
      // The plus makes the byte print as a number instead of a character.
      EXPECT_EQ(ResultsOf(AccessEnds(0x00, command, Hex("1234 5678"))), results) << +command;
    }
  }
}

// A password error outranks a timeout, whichever comes first. A later success wipes out an earlier
// error, but a success with flag 0x10 gives its data and leaves the timeout to be reported after
// it.
TEST_F(RadioPacketsTest, TheWorstErrorIsReportedUnlessTheAccessThenSucceeds) {
  const Bytes data = Hex("1234 5678");
  const std::pair<Bytes, Texts> cases[] = {
      {TagError(0x00), {"Other Error"}},
      {TagError(0x0F), {"Non-specific Error"}},
      {NoAnswer(), {"Access Timeout"}},
      {NoAnswer() + MacError(0x0F), {"Bad Access Password"}},
      {MacError(0x81) + NoAnswer() + MacError(0x87), {"Bad Access Password"}},
      {MacError(0x81) + AccessEnds(0x00, 0xC2, data), {"12345678"}},
      {NoAnswer() + AccessEnds(0x10, 0xC2, data), {"12345678", "Access Timeout"}}};
  for (const auto& c : cases) EXPECT_EQ(ResultsOf(c.first), c.second) << &c - cases;
}

// The sizes are checked before any data is used: FFFF words reach far past the buffer, and padding
// taken from no data would give a negative length.
TEST_F(RadioPacketsTest, AnAccessPacketThatLacksItsFieldsIsNotRead) {
  const Bytes cases[] = {
      Hex("01 00 0600 0200 0000  00000000 C3000000"),           // It ends in its fixed part.
      Hex("01 C0 0600 0300 0000  00000000 C2000000 00000000"),  // Padding, but no data.
      Hex("01 00 0600 FFFF 0000  00000000 C2000000 00000000 12345678")};
  for (const Bytes& packet : cases) {
    EXPECT_THAT(ResultsOf(packet), ElementsAre("Not Detect")) << &packet - cases;
  }
}

TEST_F(RadioPacketsTest, OverlongDataAndEpcsAreCut) {
  // 600 bytes would make 1200 digits; the text ends at 1024, which is 512 bytes.
  EXPECT_THAT(ResultsOf(AccessEnds(0x00, 0xC2, Bytes(600, 0xDD))),
              ElementsAre(std::string(1024, 'D')));

  // 4E00 is 78 words, or 312 bytes: the 12 fixed ones and 300 of EPC. Of their 600 digits, 136 are
  // kept.
  Script({InventoryBegins() + Hex("01 00 0500 4E00 0000") + Bytes(12) + Bytes(300, 0xEE)});
  OVKSUHF_ReadUID('e');
  EXPECT_THAT(TakeResults(), ElementsAre(std::string(136, 'E'), "OK"));
}

}  // namespace
}  // namespace ov410::test
