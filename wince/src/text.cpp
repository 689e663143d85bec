#include "wince/src/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <type_traits>

#include "wince/src/errors.h"
#include "wince/src/forever.h"

namespace wince {
namespace {

// One direction of one code page.
template <typename From, typename To>
class Converter {
 public:
  Converter(const char* from, const char* to, std::basic_string_view<To> replacement)
      : descriptor_(iconv_open(to, from)), replacement_(replacement) {
    if (descriptor_ == reinterpret_cast<iconv_t>(-1)) {
      std::fprintf(stderr, "wince: this system cannot convert from %s to %s\n", from, to);
      std::abort();
    }
  }

  std::basic_string<To> operator()(std::basic_string_view<From> text) {
    if (std::ranges::all_of(text, IsAscii)) return {text.begin(), text.end()};

    const std::lock_guard lock(mutex_);
    std::basic_string<To> result;
    while (!text.empty()) {
      if (!ConvertSome(text, result)) {
        result += replacement_;
        text.remove_prefix(BeginsWithSurrogatePair(text) ? 2 : 1);
      }
    }
    return result;
  }

 private:
  static bool IsAscii(From unit) { return static_cast<std::make_unsigned_t<From>>(unit) < 0x80; }

  static bool BeginsWithSurrogatePair(std::basic_string_view<From> text) {
    return sizeof(From) == 2 && text.size() >= 2 && (text[0] & 0xFC00) == 0xD800 &&
           (text[1] & 0xFC00) == 0xDC00;
  }

  // Moves the front of `text` to `result`. Gives false if it stopped at something unconvertible.
  bool ConvertSome(std::basic_string_view<From>& text, std::basic_string<To>& result) {
    // iconv converts ahead of what fits, so a long input would be worked through again and again.
    constexpr std::size_t kChunk = 1024;
    const auto chunk = text.substr(0, kChunk);
    To converted[3 * kChunk];
    auto* input = const_cast<char*>(reinterpret_cast<const char*>(chunk.data()));
    auto* output = reinterpret_cast<char*>(converted);
    std::size_t input_left = chunk.size() * sizeof(From);
    std::size_t output_left = sizeof converted;
    const bool complete = iconv(descriptor_, &input, &input_left, &output, &output_left) !=
                          static_cast<std::size_t>(-1);
    const bool cut_by_chunk = !complete && errno == EINVAL && chunk.size() < text.size();

    result.append(converted, (sizeof converted - output_left) / sizeof(To));
    text.remove_prefix(chunk.size() - input_left / sizeof(From));
    return complete || cut_by_chunk || text.empty();
  }

  std::mutex mutex_;
  const iconv_t descriptor_;
  const std::basic_string_view<To> replacement_;
};

struct CodePages {
  Converter<char, char16_t> from_ansi{"CP949", "UTF-16LE", u"?"};
  Converter<char16_t, char> to_ansi{"UTF-16LE", "CP949", "?"};
  Converter<char, char16_t> from_utf8{"UTF-8", "UTF-16LE", u"\uFFFD"};
  Converter<char16_t, char> to_utf8{"UTF-16LE", "UTF-8", "\xEF\xBF\xBD"};
};

// Opening a converter takes the loader's lock. Left until first use, it could block a thread for
// which a library that is being unloaded waits.
[[maybe_unused]] const CodePages& opened_at_load = Forever<CodePages>();

// The conventions that the two conversion calls share.
template <typename From, typename To>
int ConvertInto(Converter<From, To>& convert, const From* text, int length, To* result,
                int capacity) {
  if (!text || length == 0 || capacity < 0) return Fail(ERROR_INVALID_PARAMETER);
  const std::size_t size = length < 0 ? std::char_traits<From>::length(text) + 1 : length;
  const auto converted = convert({text, size});
  if (capacity > 0) {
    if (converted.size() > static_cast<std::size_t>(capacity)) {
      return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::ranges::copy(converted, result);
  }
  return static_cast<int>(converted.size());
}

char16_t Folded(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : unit; }

}  // namespace

std::string ToUtf8(std::u16string_view text) { return Forever<CodePages>().to_utf8(text); }

std::u16string FromUtf8(std::string_view text) { return Forever<CodePages>().from_utf8(text); }

std::string ToAnsi(std::u16string_view text) { return Forever<CodePages>().to_ansi(text); }

std::u16string FromAnsi(std::string_view text) { return Forever<CodePages>().from_ansi(text); }

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return std::ranges::equal(a, b, {}, Folded, Folded);
}

bool LessIgnoringCase::operator()(std::u16string_view a, std::u16string_view b) const {
  return std::ranges::lexicographical_compare(a, b, {}, Folded, Folded);
}

}  // namespace wince

using namespace wince;

int MultiByteToWideChar(UINT code_page, DWORD, LPCSTR text, int length, LPWSTR result,
                        int capacity) {
  if (code_page != CP_ACP && code_page != CP_UTF8) return Fail(ERROR_INVALID_PARAMETER);
  auto& pages = Forever<CodePages>();
  return ConvertInto(code_page == CP_ACP ? pages.from_ansi : pages.from_utf8, text, length, result,
                     capacity);
}

int WideCharToMultiByte(UINT code_page, DWORD, LPCWSTR text, int length, LPSTR result, int capacity,
                        LPCSTR, BOOL*) {
  if (code_page != CP_ACP && code_page != CP_UTF8) return Fail(ERROR_INVALID_PARAMETER);
  auto& pages = Forever<CodePages>();
  return ConvertInto(code_page == CP_ACP ? pages.to_ansi : pages.to_utf8, text, length, result,
                     capacity);
}
