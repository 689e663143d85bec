// The bytes between two tags of a reply must become the text that they make within the text of the
// whole reply, whatever the bytes, in both code pages; and a body in pieces is the bytes that came.

#include "websvc/reply_body.h"

#include <random>
#include <string>
#include <vector>

namespace ov410::test {
namespace {

using websvc::PlainBody;
using websvc::ReplyBody;

// Bytes from `lowest` up, none of them '<' or '>'.
std::string Random(std::size_t size, std::minstd_rand& random, int lowest) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    do {
      byte = static_cast<char>(lowest + random() % (256 - lowest));
    } while (byte == '<' || byte == '>');
  }
  return bytes;
}

// The contents of the text's F elements.
std::vector<std::u16string> Values(std::u16string_view text) {
  std::vector<std::u16string> values;
  for (std::size_t start = 0; (start = text.find(u"<F>", start)) != text.npos;) {
    start += 3;
    const std::size_t end = text.find(u"</F>", start);
    if (end == text.npos) break;
    values.emplace_back(text.substr(start, end - start));
    start = end;
  }
  return values;
}

TEST(ReplyBody, MakesEachPartBetweenTagsIntoItsTextInTheWhole) {
  const std::string kEnds[] = {"",     "a",    "\xE3\x80",     "\xF0\x9F\x98",
                               "\xC0", "\xB0", "\x81",         "\xC9\xA1",
                               "\xFF", "\x80", "\xED\xA0\x80", "\xB0\xA1\xB0"};
  std::minstd_rand random(30);
  for (const UINT code_page : {CP_UTF8, CP_ACP}) {
    for (const int lowest : {0, 0x7F}) {
      std::vector<std::string> parts;
      std::string bytes;
      for (int n = 0; n < 2000; ++n) {
        std::string part = Random(random() % 12, random, lowest);
        part += kEnds[random() % std::size(kEnds)];
        bytes += "<F>" + part + "</F>";
        parts.push_back(std::move(part));
      }
      const ReplyBody reply{.bytes = bytes, .code_page = code_page};
      const std::vector<std::u16string> expected = Values(reply.Text());
      ASSERT_EQ(expected.size(), parts.size()) << code_page << " from " << lowest;
      for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(reply.TextOf(parts[i]), expected[i]) << code_page << " part " << i;
      }
    }
  }
}

TEST(PlainBody, KeepsTheBytesThatCameInAnyPieces) {
  std::minstd_rand random(1);
  const std::string bytes = Random(100'000, random, 0);
  for (const std::size_t announced : {std::size_t{0}, bytes.size()}) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{16'384}}) {
      PlainBody body(announced);
      for (std::size_t at = 0; at < bytes.size(); at += piece) {
        body.Append(std::string_view(bytes).substr(at, piece));
      }
      const ReplyBody reply = std::move(body).Finish();
      EXPECT_EQ(reply.bytes, bytes) << announced << " in pieces of " << piece;
      EXPECT_EQ(reply.code_page, CP_UTF8);
    }
  }
  EXPECT_EQ(PlainBody(0).Finish().bytes, "");
}

}  // namespace
}  // namespace ov410::test
