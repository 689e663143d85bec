// The layer's conversions against the host's converter, driven character by character as the
// system converts: what cannot be converted is replaced, and costs none of its neighbours.

#include <iconv.h>
#include <windows.h>

#include <atomic>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The system's conversion of `text`, each unit that it cannot convert replaced, as is a surrogate
// pair that the code page lacks.
template <typename To, typename From>
std::basic_string<To> Reference(const char* to, const char* from, std::basic_string_view<From> text,
                                std::basic_string_view<To> replacement) {
  const iconv_t descriptor = iconv_open(to, from);
  std::basic_string<To> result;
  while (!text.empty()) {
    To converted[8];
    auto* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
    std::size_t in_left = text.size() * sizeof(From);
    // E2BIG only means that the small output buffer is full, so the conversion goes on from where
    // it stopped. Any other error leaves `in` at the unit that cannot be converted. What was
    // converted before the stop is kept in both cases.
    for (bool more = true; more && in_left > 0;) {
      auto* out = reinterpret_cast<char*>(converted);
      std::size_t out_left = sizeof converted;
      more = iconv(descriptor, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1) ||
             errno == E2BIG;
      result.append(converted, (sizeof converted - out_left) / sizeof(To));
    }
    // in_left counts bytes, hence the division. Whatever remains now starts with the offending
    // unit, or with a sequence that the text cuts short.
    text.remove_prefix(text.size() - in_left / sizeof(From));
    if (text.empty()) break;
    result += replacement;
    // Only 16-bit input can hold surrogates. The mask keeps the top six bits, which tell a high
    // half (D800) from a low one (DC00). D83D DE00 thus costs one replacement, a lone D83D also
    // one. At least one unit goes each time, so the loop ends.
    const bool pair = sizeof(From) == 2 && text.size() >= 2 && (text[0] & 0xFC00) == 0xD800 &&
                      (text[1] & 0xFC00) == 0xDC00;
    text.remove_prefix(pair ? 2 : 1);
  }
  iconv_close(descriptor);
  return result;
}

// The host's converter on one character of the ANSI code page, and nothing if it gives none.
template <typename To, typename From>
std::basic_string<To> OneCharacter(const char* to, const char* from,
                                   std::basic_string_view<From> character) {
  const iconv_t descriptor = iconv_open(to, from);
  To converted[4];
  auto* in = const_cast<char*>(reinterpret_cast<const char*>(character.data()));
  auto* out = reinterpret_cast<char*>(converted);
  std::size_t in_left = character.size() * sizeof(From);
  std::size_t out_left = sizeof converted;
  // Success requires that the whole input was used. A first byte without its second therefore
  // yields an empty string, which callers take as "no such character".
  const bool whole =
      iconv(descriptor, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1) &&
      in_left == 0;
  iconv_close(descriptor);
  return whole ? std::basic_string<To>(converted, (sizeof converted - out_left) / sizeof(To))
               : std::basic_string<To>();
}

bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
// The parameter is unsigned so that a plain char from a string, possibly negative, is compared as
// 0x80 to 0xFF.
bool IsTrailByte(unsigned char byte) {
  return (byte >= 0x41 && byte <= 0x5A) || (byte >= 0x61 && byte <= 0x7A) ||
         (byte >= 0x81 && byte <= 0xFE);
}

// The system's reading of code page 949: a pair that makes a character, else a first byte with
// the one that may follow it as one unknown character, else a byte alone.
std::u16string AnsiReference(std::string_view text) {
  std::u16string result;
  while (!text.empty()) {
    const auto first = static_cast<unsigned char>(text[0]);
    if (text.size() >= 2 && IsLeadByte(first)) {
      const std::u16string pair = OneCharacter<char16_t>("UTF-16LE", "CP949", text.substr(0, 2));
      // Exactly one unit means the two bytes made a character, and both are consumed.
      if (pair.size() == 1) {
        result += pair;
        text.remove_prefix(2);
        continue;
      }
    }
    // A first byte is never tried alone; it is unknown by now. Other bytes, such as 0x80 or 0xFF,
    // are left to the converter and become "?" if it has nothing for them.
    const std::u16string single =
        IsLeadByte(first) ? u"" : OneCharacter<char16_t>("UTF-16LE", "CP949", text.substr(0, 1));
    result += single.size() == 1 ? single : u"?";
    // The pair made no character. A2 E8 becomes one "?" because E8 may follow a first byte, but 81
    // 30 becomes "?" and then "0", since 30 may not.
    const bool pair = IsLeadByte(first) && text.size() >= 2 && IsTrailByte(text[1]);
    text.remove_prefix(pair ? 2 : 1);
  }
  return result;
}

// Each character as the host's converter writes it, or the default character.
std::string AnsiReference(std::u16string_view text) {
  std::string result;
  while (!text.empty()) {
    const bool pair =
        text.size() >= 2 && (text[0] & 0xFC00) == 0xD800 && (text[1] & 0xFC00) == 0xDC00;
    // A surrogate pair goes to the converter whole, so if the code page lacks it the result is one
    // "?" and not two. A lone half is passed alone and gives one as well.
    const std::string bytes = OneCharacter<char>("CP949", "UTF-16LE", text.substr(0, pair ? 2 : 1));
    result += bytes.empty() ? "?" : bytes;
    text.remove_prefix(pair ? 2 : 1);
  }
  return result;
}

std::u16string ToWide(std::string_view text, UINT code_page) {
  // One unit per byte is always enough: even four bytes of UTF-8 make only two units. The call's
  // result then trims the string, and a failure, which returns 0, leaves it empty.
  std::u16string wide(text.size(), u'\0');
  wide.resize(
      MultiByteToWideChar(code_page, 0, text.data(), text.size(), wide.data(), wide.size()));
  return wide;
}

std::string ToBytes(std::u16string_view text, UINT code_page) {
  // Three bytes per unit cover the worst case, a single unit or a replacement in UTF-8. A
  // surrogate pair needs four bytes for its two units.
  std::string bytes(3 * text.size(), '\0');
  bytes.resize(WideCharToMultiByte(code_page, 0, text.data(), text.size(), bytes.data(),
                                   bytes.size(), nullptr, nullptr));
  return bytes;
}

// Joins the number that the conversion calls take with the name that iconv knows, and with the
// replacement that Reference inserts in each direction.
struct CodePage {
  UINT code_page;
  const char* name;
  std::u16string_view wide_replacement;
  std::string_view replacement;
};
const CodePage kAnsi{CP_ACP, "CP949", u"?", "?"};
// Both replacements are U+FFFD, once as a unit and once as its three bytes in UTF-8.
const CodePage kUtf8{CP_UTF8, "UTF-8", u"\uFFFD", "\xEF\xBF\xBD"};

// The ANSI page has a reference of its own because an unknown pair may cost two bytes there, while
// Reference gives up a single byte at a time. ASSERT_EQ leaves only this helper, so the calling
// loops go on after a mismatch.
void ExpectLikeTheSystem(const CodePage& page, std::string_view text) {
  ASSERT_EQ(ToWide(text, page.code_page),
            page.code_page == CP_ACP
                ? AnsiReference(text)
                : Reference<char16_t>("UTF-16LE", page.name, text, page.wide_replacement))
      << testing::PrintToString(std::string(text));
}

void ExpectLikeTheSystem(const CodePage& page, std::u16string_view text) {
  ASSERT_EQ(ToBytes(text, page.code_page),
            page.code_page == CP_ACP
                ? AnsiReference(text)
                : Reference<char>(page.name, "UTF-16LE", text, page.replacement))
      << testing::PrintToString(std::vector<int>(text.begin(), text.end()));
}

class TextConversionTest : public testing::TestWithParam<CodePage> {};

// Every byte and pair of bytes, and with a third that may continue or end them.
TEST_P(TextConversionTest, ReadsEveryPairOfBytesAsTheSystemDoes) {
  for (int first = 0; first < 0x100; ++first) {
    for (int second = 0; second < 0x100; ++second) {
      for (const char third : {'\x00', 'A', '\x80', '\xA1', '\xBF', '\xC2', '\xFF'}) {
        const char bytes[] = {static_cast<char>(first), static_cast<char>(second), third, 'z'};
        // The view of two bytes ends the text right after the pair, which catches reading past the
        // end. The view of four ends in "z", which must survive. Lengths are explicit because the
        // bytes may be zero.
        ExpectLikeTheSystem(GetParam(), std::string_view(bytes, 2));
        ExpectLikeTheSystem(GetParam(), std::string_view(bytes, 4));
      }
    }
  }
}

// Four bytes make the longest character of UTF-8.
TEST_P(TextConversionTest, ReadsLongerSequencesAsTheSystemDoes) {
  for (int first = 0xE0; first < 0x100; ++first) {
    // Starting at 0x70 takes in some ASCII before the continuation bytes 0x80 to 0xBF, and going
    // on to 0xFF takes in the bytes that start a character or never occur.
    for (int second = 0x70; second < 0x100; ++second) {
      for (const char third : {'\x41', '\x80', '\x9F', '\xA0', '\xBF', '\xC0'}) {
        for (const char fourth : {'\x41', '\x80', '\xBF', '\xC0'}) {
          const char bytes[] = {static_cast<char>(first), static_cast<char>(second), third, fourth};
          // Under UTF-8, three bytes cut a four-byte character short at the end of the text.
          ExpectLikeTheSystem(GetParam(), std::string_view(bytes, 3));
          ExpectLikeTheSystem(GetParam(), std::string_view(bytes, 4));
        }
      }
    }
  }
}

TEST_P(TextConversionTest, WritesEveryUnitAsTheSystemDoes) {
  // The counter is wider than the unit: a char16_t would wrap to 0 and never reach 0x10000.
  for (char32_t unit = 0; unit < 0x10000; ++unit) {
    const char16_t alone = unit;
    ExpectLikeTheSystem(GetParam(), std::u16string_view(&alone, 1));
    // When the unit is a high surrogate, the first copy pairs with DC00 and the second, before a
    // Hangul syllable, stays alone.
    ExpectLikeTheSystem(GetParam(), std::u16string{u'a', alone, u'\xDC00', alone, u'\xAC00'});
    // When the unit is a low surrogate, it completes the pair begun by D800. The last unit is a
    // high half with nothing after it.
    ExpectLikeTheSystem(GetParam(), std::u16string{u'\xD800', alone, u'\xD83D'});
  }
  // The first and last high surrogates and two between them, each tried with every low one. The
  // second text ends exactly with the pair.
  for (const char16_t high : {u'\xD800', u'\xD83D', u'\xDB40', u'\xDBFF'}) {
    for (char32_t low = 0xDC00; low < 0xE000; ++low) {
      ExpectLikeTheSystem(GetParam(), std::u16string{high, char16_t(low), u'\xD800', u'\xAC00'});
      ExpectLikeTheSystem(GetParam(), std::u16string{u'a', high, char16_t(low)});
    }
  }
}

// Random text, most of it valid, long enough for the loops' runs of ASCII to end anywhere.
TEST_P(TextConversionTest, ConvertsRandomTextAsTheSystemDoes) {
  // The fixed seed makes a failing round come up again on the next run.
  std::mt19937 random(949);
  // Characters of both code pages are mixed with stray bytes, so part of each text is invalid
  // under either page. A trailing first byte such as C2 may also join up with the start of the
  // next piece.
  const std::string pieces[] = {"a",
                                "0123456789abcdef",
                                "<F>",
                                "\xB0\xA1",
                                "\xC7\xD1",
                                "\x81\x41",
                                "\xEC\xB0\xBD",
                                "\xF0\x9F\x98\x80",
                                "\x80",
                                "\xFF",
                                "\xC2",
                                "\xE0"};
  const std::u16string wide_pieces[] = {u"a",      u"0123456789", u"창고",   u"\u00E9", u"😀",
                                        u"\xD800", u"\xDC00",     u"\uFFFF", u"\u20AC"};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    std::u16string wide;
    // The count is drawn once, and 0 makes both texts empty, which is a case too.
    for (int i = std::uniform_int_distribution(0, 40)(random); i > 0; --i) {
      text += pieces[random() % std::size(pieces)];
      wide += wide_pieces[random() % std::size(wide_pieces)];
    }
    ExpectLikeTheSystem(GetParam(), text);
    ExpectLikeTheSystem(GetParam(), wide);
  }
}

std::string NameOf(const testing::TestParamInfo<CodePage>& page) {
  return page.param.code_page == CP_ACP ? "Ansi" : "Utf8";
}
INSTANTIATE_TEST_SUITE_P(CodePages, TextConversionTest, testing::Values(kAnsi, kUtf8), NameOf);

TEST(TextConversionTest, SaysHowMuchRoomItNeedsAndFailsWithTooLittle) {
  const char text[] = "a\xC7\xD1\xB0\xA1";
  // A length of -1 includes the terminator: "a", two Hangul syllables of two bytes each and the
  // zero make 4 units.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 4);
  WCHAR small[3] = {u'x', u'x', u'x'};
  // Cleared first, so that the error read below must come from the failing call.
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, small, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  WCHAR exact[4];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, exact, 4), 4);
  EXPECT_EQ(std::u16string(exact), u"a한가");

  // One byte for "a", three for the syllable and one for the terminator. With room for 4 the call
  // fails instead of leaving the terminator out.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a한", -1, nullptr, 0, nullptr, nullptr), 5);
  char bytes[5];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a한", -1, bytes, 4, nullptr, nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a한", -1, bytes, 5, nullptr, nullptr), 5);
  EXPECT_EQ(std::string(bytes), "a\xED\x95\x9C");
  // A null source or a length of zero gives 0, even with room in the output.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, 1, exact, 4), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, 0, exact, 4), 0);
  EXPECT_EQ(MultiByteToWideChar(949, 0, text, -1, exact, 4), 4);
  EXPECT_EQ(std::u16string(exact), u"a한가");
}

// Between two letters and two more, a pair of the ANSI code page becomes one character, or the
// default character, which takes the second byte along only if that may follow a first.
TEST(TextConversionTest, APairThatMakesNoCharacterCostsNoNeighbour) {
  EXPECT_EQ(ToWide("X\xA2\xE8YZ", CP_ACP), u"X?YZ");
  // The literal is split because C and D are hex digits and would otherwise be read as part of the
  // escape before them.
  EXPECT_EQ(ToWide("AB\xA2\xE8"
                   "CD",
                   949),
            u"AB?CD");
  EXPECT_EQ(ToWide("X\xA2", CP_ACP), u"X?");
  EXPECT_EQ(ToWide("X\xB0\xA1", CP_ACP), u"X가");
  for (int first = 0x81; first <= 0xFE; ++first) {
    for (int second = 0x20; second <= 0xFF; ++second) {
      const char pair[] = {static_cast<char>(first), static_cast<char>(second)};
      const std::u16string wide = ToWide("X" + std::string(pair, 2) + "YZ", CP_ACP);
      // Guards the subtraction below: "X", "YZ" and at least one unit between them.
      ASSERT_GE(wide.size(), 4u);
      EXPECT_TRUE(wide.starts_with(u'X') && wide.ends_with(u"YZ")) << first << " " << second;
      // What the pair became, with the "X" before it and the "YZ" after it cut off.
      const std::u16string_view made = std::u16string_view(wide).substr(1, wide.size() - 3);
      // Two units mean that the second byte could not belong to the first, so it must read just as
      // it does alone: 81 30 gives "?0".
      if (made.size() == 2) {
        EXPECT_EQ(made[0], u'?') << first << " " << second;
        EXPECT_EQ(made.substr(1), ToWide(std::string(1, pair[1]), CP_ACP))
            << first << " " << second;
      } else {
        ASSERT_EQ(made.size(), 1u) << first << " " << second;
        if (made[0] != u'?') {
          // A pair that made a character must come back as the same two bytes.
          EXPECT_EQ(ToBytes(made, 949), std::string(pair, 2));
        }
      }
    }
  }
}

// A character that has no bytes in the code page is the default character, a surrogate pair one.
TEST(TextConversionTest, ACharacterWithoutBytesBecomesTheDefaultCharacter) {
  // Two surrogate pairs and two lone halves give four question marks. The literal is split before
  // "d", which would otherwise extend the hex escape.
  EXPECT_EQ(ToBytes(u"a\U000E0001b\U0001F600c\xD800"
                    u"d\xDC00",
                    CP_ACP),
            "a?b?c?d?");
  EXPECT_EQ(ToBytes(u"a\U000E0001b", 949), "a?b");
  EXPECT_EQ(ToBytes(u"가", 949), "\xB0\xA1");
  SetLastError(0);
  // Code page 1252 is not among those supported, so both directions return 0 even when only asked
  // for the size.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", 1, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"a", 1, nullptr, 0, nullptr, nullptr), 0);
}

// Threads that convert at once get the same results as one alone.
TEST(TextConversionTest, ConvertsOnManyThreadsAtOnce) {
  std::string text;
  // Ten bytes repeated 2000 times, with ASCII, pairs and the stray FF mixed, keep each conversion
  // busy long enough for the threads to overlap.
  for (int i = 0; i < 2000; ++i) text += "\xC3\xA2\xB0\xED<F>\x81\x41\xFF";
  // Converted before any thread starts, as the result of one alone.
  const std::u16string expected = ToWide(text, CP_ACP);
  std::vector<std::thread> threads;
  std::atomic<int> mismatches = 0;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      // Each mismatch adds 1 to a counter that eight threads share, which is why it is atomic.
      for (int round = 0; round < 50; ++round) mismatches += ToWide(text, CP_ACP) != expected;
    });
  }
  // The threads use the locals by reference, so all must end before the count is read and the
  // locals go.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
