// The layer's conversions against the system's converter, driven unit by unit as a converter that
// replaces what it cannot convert: they must agree to the character, whatever the bytes.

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
    for (bool more = true; more && in_left > 0;) {
      auto* out = reinterpret_cast<char*>(converted);
      std::size_t out_left = sizeof converted;
      more = iconv(descriptor, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1) ||
             errno == E2BIG;
      result.append(converted, (sizeof converted - out_left) / sizeof(To));
    }
    text.remove_prefix(text.size() - in_left / sizeof(From));
    if (text.empty()) break;
    result += replacement;
    const bool pair = sizeof(From) == 2 && text.size() >= 2 && (text[0] & 0xFC00) == 0xD800 &&
                      (text[1] & 0xFC00) == 0xDC00;
    text.remove_prefix(pair ? 2 : 1);
  }
  iconv_close(descriptor);
  return result;
}

std::u16string ToWide(std::string_view text, UINT code_page) {
  std::u16string wide(text.size(), u'\0');
  wide.resize(
      MultiByteToWideChar(code_page, 0, text.data(), text.size(), wide.data(), wide.size()));
  return wide;
}

std::string ToBytes(std::u16string_view text, UINT code_page) {
  std::string bytes(3 * text.size(), '\0');
  bytes.resize(WideCharToMultiByte(code_page, 0, text.data(), text.size(), bytes.data(),
                                   bytes.size(), nullptr, nullptr));
  return bytes;
}

struct CodePage {
  UINT code_page;
  const char* name;
  std::u16string_view wide_replacement;
  std::string_view replacement;
};
const CodePage kAnsi{CP_ACP, "CP949", u"?", "?"};
const CodePage kUtf8{CP_UTF8, "UTF-8", u"\uFFFD", "\xEF\xBF\xBD"};

void ExpectLikeTheSystem(const CodePage& page, std::string_view text) {
  ASSERT_EQ(ToWide(text, page.code_page),
            Reference<char16_t>("UTF-16LE", page.name, text, page.wide_replacement))
      << testing::PrintToString(std::string(text));
}

void ExpectLikeTheSystem(const CodePage& page, std::u16string_view text) {
  ASSERT_EQ(ToBytes(text, page.code_page),
            Reference<char>(page.name, "UTF-16LE", text, page.replacement))
      << testing::PrintToString(std::vector<int>(text.begin(), text.end()));
}

class TextConversionTest : public testing::TestWithParam<CodePage> {};

// Every byte and pair of bytes, and with a third that may continue or end them.
TEST_P(TextConversionTest, ReadsEveryPairOfBytesAsTheSystemDoes) {
  for (int first = 0; first < 0x100; ++first) {
    for (int second = 0; second < 0x100; ++second) {
      for (const char third : {'\x00', 'A', '\x80', '\xA1', '\xBF', '\xC2', '\xFF'}) {
        const char bytes[] = {static_cast<char>(first), static_cast<char>(second), third, 'z'};
        ExpectLikeTheSystem(GetParam(), std::string_view(bytes, 2));
        ExpectLikeTheSystem(GetParam(), std::string_view(bytes, 4));
      }
    }
  }
}

// Four bytes make the longest character of UTF-8.
TEST_P(TextConversionTest, ReadsLongerSequencesAsTheSystemDoes) {
  for (int first = 0xE0; first < 0x100; ++first) {
    for (int second = 0x70; second < 0x100; ++second) {
      for (const char third : {'\x41', '\x80', '\x9F', '\xA0', '\xBF', '\xC0'}) {
        for (const char fourth : {'\x41', '\x80', '\xBF', '\xC0'}) {
          const char bytes[] = {static_cast<char>(first), static_cast<char>(second), third, fourth};
          ExpectLikeTheSystem(GetParam(), std::string_view(bytes, 3));
          ExpectLikeTheSystem(GetParam(), std::string_view(bytes, 4));
        }
      }
    }
  }
}

TEST_P(TextConversionTest, WritesEveryUnitAsTheSystemDoes) {
  for (char32_t unit = 0; unit < 0x10000; ++unit) {
    const char16_t alone = unit;
    ExpectLikeTheSystem(GetParam(), std::u16string_view(&alone, 1));
    ExpectLikeTheSystem(GetParam(), std::u16string{u'a', alone, u'\xDC00', alone, u'\xAC00'});
    ExpectLikeTheSystem(GetParam(), std::u16string{u'\xD800', alone, u'\xD83D'});
  }
  for (const char16_t high : {u'\xD800', u'\xD83D', u'\xDB40', u'\xDBFF'}) {
    for (char32_t low = 0xDC00; low < 0xE000; ++low) {
      ExpectLikeTheSystem(GetParam(), std::u16string{high, char16_t(low), u'\xD800', u'\xAC00'});
      ExpectLikeTheSystem(GetParam(), std::u16string{u'a', high, char16_t(low)});
    }
  }
}

// Random text, most of it valid, long enough for the loops' runs of ASCII to end anywhere.
TEST_P(TextConversionTest, ConvertsRandomTextAsTheSystemDoes) {
  std::mt19937 random(949);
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
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 4);
  WCHAR small[3] = {u'x', u'x', u'x'};
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, small, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  WCHAR exact[4];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, exact, 4), 4);
  EXPECT_EQ(std::u16string(exact), u"a한가");

  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a한", -1, nullptr, 0, nullptr, nullptr), 5);
  char bytes[5];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a한", -1, bytes, 4, nullptr, nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a한", -1, bytes, 5, nullptr, nullptr), 5);
  EXPECT_EQ(std::string(bytes), "a\xED\x95\x9C");
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, 1, exact, 4), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, 0, exact, 4), 0);
  EXPECT_EQ(MultiByteToWideChar(949, 0, text, 1, exact, 4), 0);
}

// Threads that convert at once get the same results as one alone.
TEST(TextConversionTest, ConvertsOnManyThreadsAtOnce) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "\xC3\xA2\xB0\xED<F>\x81\x41\xFF";
  const std::u16string expected = ToWide(text, CP_ACP);
  std::vector<std::thread> threads;
  std::atomic<int> mismatches = 0;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      for (int round = 0; round < 50; ++round) mismatches += ToWide(text, CP_ACP) != expected;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
