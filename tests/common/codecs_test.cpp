/*
 * Checks the checksum, hex and text helpers on fixed inputs and at their edges.
 */
#include "common/crc16.h"
#include "common/hex.h"
#include "common/text.h"
#include "tests/support/terminal_test.h"

namespace ov410::test {
namespace {

TEST(Crc16Test, GivesTheCheckValueOfGen2) { EXPECT_EQ(crc16_ccitt(AsBytes("123456789")), 0xD64E); }

TEST(HexTest, TakesOnlyWholePairsOfDigits) {
  EXPECT_EQ(ParseHex(u"09aF"), (Bytes{0x09, 0xAF}));
  // The last text starts with U+0131, whose low byte is 0x31, the digit 1: cut to eight bits it
  // would pass.
  for (const WCHAR* text : {u"123", u"1G", u" 1", u"\u01311"}) EXPECT_FALSE(ParseHex(text));
  EXPECT_EQ(ToHex(Bytes{0x09, 0xAF}, "-"), "09-AF");
}

TEST(TextTest, StaysWithinTheCallersBuffers) {
  const WCHAR unterminated[] = {u'a', u'b'};
  EXPECT_EQ(TextAt(unterminated, 2), u"ab");
  WCHAR buffer[3];
  // Three units hold two characters and the terminator.
  CopyText(u"abcd", buffer, 3);
  EXPECT_EQ(std::u16string(buffer), u"ab");
}

TEST(TextTest, ConvertsKoreanAndReplacesWhatItCannot) {
  EXPECT_EQ(ToMultiByte(u"a한😀"), "a\xC7\xD1?");
  // The last byte begins a pair that never ends.
  EXPECT_EQ(ToWide("a\xC7\xD1\xC7"), u"a한?");
  EXPECT_EQ(ToWide("\xFF한😀", CP_UTF8), u"\uFFFD한😀");

  std::u16string long_text = u"x";
  // Makes 9001 UTF-16 units, or 21001 bytes of UTF-8.
  for (int i = 0; i < 3000; ++i) long_text += u"한😀";
  EXPECT_EQ(ToWide(ToMultiByte(long_text, CP_UTF8), CP_UTF8), long_text);
}

}  // namespace
}  // namespace ov410::test
