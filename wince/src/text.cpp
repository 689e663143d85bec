#include "wince/src/text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "wince/src/errors.h"
#include "wince/src/forever.h"

// Both code pages are converted by our own loops, which share nothing that changes, so that threads
// never wait for each other. UTF-8 is worked out as it goes. The ANSI code page's characters are
// read once from the host's converter into tables.
//
// A character that cannot be converted becomes the replacement, and the conversion goes on right
// after it: no neighbour is lost. In the ANSI code page a first byte takes the byte after it along
// when that is one that may follow it, and is replaced alone when it is not; a surrogate pair is
// one character.

namespace wince {
namespace {

constexpr char16_t kUtf8Replacement = u'\uFFFD';
constexpr char kAnsiReplacement = '?';

bool IsHighSurrogate(char16_t unit) { return (unit & 0xFC00) == 0xD800; }
bool IsLowSurrogate(char16_t unit) { return (unit & 0xFC00) == 0xDC00; }

// Where the converted units go: the caller's buffer, which has room for them all, or nowhere when
// only their number is asked for.
template <typename Unit>
class Writer {
 public:
  explicit Writer(Unit* buffer) : at_(buffer) {}
  [[gnu::always_inline]] void Put(Unit unit) { *at_++ = unit; }
  template <typename From>
  void PutAscii(const From* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) at_[i] = static_cast<Unit>(text[i]);
    at_ += length;
  }
  Unit* end() const { return at_; }

  // Takes `length` of the 16 bytes of ASCII and more that `text` holds. The caller has room for 16.
  [[gnu::always_inline]] void PutAsciiOf16(const char* text, std::size_t length) {
    if constexpr (std::is_same_v<Unit, char16_t>) {
#if defined(__SSE2__)
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
      const __m128i zero = _mm_setzero_si128();
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at_), _mm_unpacklo_epi8(bytes, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at_ + 8), _mm_unpackhi_epi8(bytes, zero));
      at_ += length;
      return;
#endif
    }
    PutAscii(text, length);
  }

 private:
  Unit* at_;
};

// The caller's buffer when it may be too small: what does not fit is counted, not written.
template <typename Unit>
class BoundedWriter {
 public:
  BoundedWriter(Unit* buffer, std::size_t capacity) : writer_(buffer), end_(buffer + capacity) {}
  [[gnu::always_inline]] void Put(Unit unit) {
    if (writer_.end() < end_) {
      writer_.Put(unit);
    } else {
      ++beyond_;
    }
  }
  template <typename From>
  void PutAscii(const From* text, std::size_t length) {
    const auto fits = std::min<std::size_t>(length, end_ - writer_.end());
    writer_.PutAscii(text, fits);
    beyond_ += length - fits;
  }
  [[gnu::always_inline]] void PutAsciiOf16(const char* text, std::size_t length) {
    if (end_ - writer_.end() >= 16) {
      writer_.PutAsciiOf16(text, length);
    } else {
      PutAscii(text, length);
    }
  }
  std::size_t count(const Unit* buffer) const { return writer_.end() - buffer + beyond_; }
  bool overflowed() const { return beyond_ > 0; }

 private:
  Writer<Unit> writer_;
  Unit* const end_;
  std::size_t beyond_ = 0;
};

class Counter {
 public:
  void Put(auto) { ++count_; }
  void PutAscii(const auto*, std::size_t length) { count_ += length; }
  void PutAsciiOf16(const char*, std::size_t length) { count_ += length; }
  std::size_t count() const { return count_; }

 private:
  std::size_t count_ = 0;
};

// The length of the run of ASCII at the front of `text`.
std::size_t AsciiRun(const char* text, std::size_t length) {
  constexpr std::uint64_t kHighBits = 0x8080'8080'8080'8080;
  std::size_t run = 0;
  for (std::uint64_t word; run + sizeof word <= length; run += sizeof word) {
    std::memcpy(&word, text + run, sizeof word);
    if (word & kHighBits) break;
  }
  while (run < length && static_cast<unsigned char>(text[run]) < 0x80) ++run;
  return run;
}

std::size_t AsciiRun(const char16_t* text, std::size_t length) {
  constexpr std::uint64_t kHighBits = 0xFF80'FF80'FF80'FF80;
  std::size_t run = 0;
  for (std::uint64_t word; run + 4 <= length; run += 4) {
    std::memcpy(&word, text + run, sizeof word);
    if (word & kHighBits) break;
  }
  while (run < length && text[run] < 0x80) ++run;
  return run;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Hands the run of ASCII at the front of `text` to `output`, and gives its length. With room for
// as many units as bytes, the output may take 16 at a time.
template <typename Output>
[[gnu::always_inline]] inline std::size_t TakeAscii(std::string_view text, Output& output) {
  std::size_t at = 0;
#if defined(__SSE2__)
  for (; at + 16 <= text.size(); at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const unsigned high = _mm_movemask_epi8(bytes);
    if (high != 0) {
      const std::size_t run = __builtin_ctz(high);
      output.PutAsciiOf16(text.data() + at, run);
      return at + run;
    }
    output.PutAsciiOf16(text.data() + at, 16);
  }
#endif
  const std::size_t run = AsciiRun(text.data() + at, text.size() - at);
  output.PutAscii(text.data() + at, run);
  return at + run;
}

// Well-formed UTF-8 only: no overlong form, no surrogate, nothing past U+10FFFF.
template <typename Output>
void FromUtf8Into(std::string_view text, Output& output) {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t at = 0;
  while (at < size) {
    if (bytes[at] < 0x80) {
      at += TakeAscii(text.substr(at), output);
      if (at == size) break;
    }

    const unsigned char lead = bytes[at];
    const std::size_t left = size - at;
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      if (left >= 2 && IsContinuation(bytes[at + 1])) {
        length = 2;
        code = (lead & 0x1F) << 6 | (bytes[at + 1] & 0x3F);
      }
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
      const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
      if (left >= 3 && bytes[at + 1] >= low && bytes[at + 1] <= high &&
          IsContinuation(bytes[at + 2])) {
        length = 3;
        code = (lead & 0x0F) << 12 | (bytes[at + 1] & 0x3F) << 6 | (bytes[at + 2] & 0x3F);
      }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
      const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
      if (left >= 4 && bytes[at + 1] >= low && bytes[at + 1] <= high &&
          IsContinuation(bytes[at + 2]) && IsContinuation(bytes[at + 3])) {
        length = 4;
        code = (lead & 0x07) << 18 | (bytes[at + 1] & 0x3F) << 12 | (bytes[at + 2] & 0x3F) << 6 |
               (bytes[at + 3] & 0x3F);
      }
    }

    if (length == 0) {
      output.Put(kUtf8Replacement);
      ++at;
    } else if (code < 0x10000) {
      output.Put(static_cast<char16_t>(code));
      at += length;
    } else {
      code -= 0x10000;
      output.Put(static_cast<char16_t>(0xD800 | code >> 10));
      output.Put(static_cast<char16_t>(0xDC00 | (code & 0x3FF)));
      at += length;
    }
  }
}

template <typename Output>
void ToUtf8Into(std::u16string_view text, Output& output) {
  const std::size_t size = text.size();
  std::size_t at = 0;
  const auto put = [&output](unsigned int byte) { output.Put(static_cast<char>(byte)); };
  while (at < size) {
    const std::size_t run = AsciiRun(text.data() + at, size - at);
    output.PutAscii(text.data() + at, run);
    at += run;
    if (at == size) break;

    const char16_t unit = text[at++];
    if (unit < 0x800) {
      put(0xC0 | unit >> 6);
      put(0x80 | (unit & 0x3F));
    } else if (IsHighSurrogate(unit) && at < size && IsLowSurrogate(text[at])) {
      const char32_t code = 0x10000 + ((unit & 0x3FF) << 10 | (text[at++] & 0x3FF));
      put(0xF0 | code >> 18);
      put(0x80 | (code >> 12 & 0x3F));
      put(0x80 | (code >> 6 & 0x3F));
      put(0x80 | (code & 0x3F));
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      put(0xEF);
      put(0xBF);
      put(0xBD);
    } else {
      put(0xE0 | unit >> 12);
      put(0x80 | (unit >> 6 & 0x3F));
      put(0x80 | (unit & 0x3F));
    }
  }
}

// The ANSI code page, in which a character is one byte or two.
class AnsiCodePage {
 public:
  // Opening a converter takes the loader's lock, so both are opened when the layer is loaded. The
  // tables are filled at first use, which takes no lock but the one of the first use itself.
  AnsiCodePage() : to_wide_(Open("UTF-16LE", kName)), from_wide_(Open(kName, "UTF-16LE")) {}

  template <typename Output>
  void ToWide(std::string_view text, Output& output) const {
    const Tables& tables = Filled();
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t at = 0;
    while (at < size) {
      if (bytes[at] < 0x80) {
        at += TakeAscii(text.substr(at), output);
        if (at == size) break;
      }

      // Most often two bytes that make a character.
      const bool paired = at + 1 < size;
      if (paired) {
        if (const char16_t unit = tables.pair_units[bytes[at] << 8 | bytes[at + 1]];
            unit != kNoCharacter) {
          output.Put(unit);
          at += 2;
          continue;
        }
      }
      const char16_t single = tables.single_units[bytes[at]];
      output.Put(single == kNoCharacter ? char16_t{kAnsiReplacement} : single);
      at += single == kNoCharacter && IsLeadByte(bytes[at]) && paired && IsTrailByte(bytes[at + 1])
                ? 2
                : 1;
    }
  }

  template <typename Output>
  void FromWide(std::u16string_view text, Output& output) const {
    const Tables& tables = Filled();
    const std::size_t size = text.size();
    std::size_t at = 0;
    while (at < size) {
      const std::size_t run = AsciiRun(text.data() + at, size - at);
      output.PutAscii(text.data() + at, run);
      at += run;
      if (at == size) break;

      // The code page has no character beyond the first plane.
      if (at + 1 < size && IsHighSurrogate(text[at]) && IsLowSurrogate(text[at + 1])) {
        output.Put(kAnsiReplacement);
        at += 2;
        continue;
      }
      const std::uint16_t code = tables.unit_codes[text[at++]];
      if (code == kNoCode) {
        output.Put(kAnsiReplacement);
      } else {
        if (code >= kSingleByteEnd) output.Put(static_cast<char>(code >> 8));
        output.Put(static_cast<char>(code & 0xFF));
      }
    }
  }

 private:
  static constexpr const char* kName = "CP949";
  // A code of two bytes has its first in the high byte.
  static constexpr std::uint16_t kSingleByteEnd = 0x100;
  // In the tables, for bytes that make no character and a character that has no bytes.
  static constexpr char16_t kNoCharacter = u'\uFFFF';
  static constexpr std::uint16_t kNoCode = 0;

  static bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
  static bool IsTrailByte(unsigned char byte) {
    return (byte >= 0x41 && byte <= 0x5A) || (byte >= 0x61 && byte <= 0x7A) ||
           (byte >= 0x81 && byte <= 0xFE);
  }

  struct Tables {
    std::array<char16_t, 0x100> single_units;
    // By first byte and second.
    std::vector<char16_t> pair_units = std::vector<char16_t>(0x10000, kNoCharacter);
    std::vector<std::uint16_t> unit_codes = std::vector<std::uint16_t>(0x10000, kNoCode);
  };

  static iconv_t Open(const char* to, const char* from) {
    const iconv_t descriptor = iconv_open(to, from);
    if (descriptor == reinterpret_cast<iconv_t>(-1)) {
      std::fprintf(stderr, "wince: this system cannot convert from %s to %s\n", from, to);
      std::abort();
    }
    return descriptor;
  }

  // What the converter makes of the whole of `input` as one character: its code, or nothing.
  template <typename Unit, typename From>
  static std::optional<std::uint16_t> Converted(iconv_t descriptor, const From* input,
                                                std::size_t length) {
    Unit converted[4];
    auto* in = const_cast<char*>(reinterpret_cast<const char*>(input));
    auto* out = reinterpret_cast<char*>(converted);
    std::size_t in_left = length * sizeof(From);
    std::size_t out_left = sizeof converted;
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    if (iconv(descriptor, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1) ||
        in_left != 0) {
      return std::nullopt;
    }
    const std::size_t made = (sizeof converted - out_left) / sizeof(Unit);
    const auto unit = [&converted](int i) {
      return static_cast<std::uint16_t>(static_cast<std::make_unsigned_t<Unit>>(converted[i]));
    };
    if (made == 1) return unit(0);
    if (made == 2 && sizeof(Unit) == 1) return static_cast<std::uint16_t>(unit(0) << 8 | unit(1));
    return std::nullopt;
  }

  const Tables& Filled() const {
    std::call_once(filled_, [this] { Fill(); });
    return tables_;
  }

  void Fill() const {
    for (int first = 0; first < 0x100; ++first) {
      const unsigned char byte = first;
      tables_.single_units[first] =
          IsLeadByte(byte) ? kNoCharacter
                           : Converted<char16_t>(to_wide_, &byte, 1).value_or(kNoCharacter);
      if (!IsLeadByte(byte)) continue;
      for (int second = 0; second < 0x100; ++second) {
        const unsigned char two[] = {byte, static_cast<unsigned char>(second)};
        if (const auto unit = Converted<char16_t>(to_wide_, two, 2)) {
          tables_.pair_units[first << 8 | second] = *unit;
        }
      }
    }
    for (int unit = 0; unit < 0x10000; ++unit) {
      const char16_t wide = unit;
      if (IsHighSurrogate(wide) || IsLowSurrogate(wide)) continue;
      tables_.unit_codes[unit] = Converted<char>(from_wide_, &wide, 1).value_or(kNoCode);
    }
  }

  const iconv_t to_wide_;
  const iconv_t from_wide_;
  mutable std::once_flag filled_;
  mutable Tables tables_;
};

// Opened when the layer is loaded: see `AnsiCodePage`.
[[maybe_unused]] const AnsiCodePage& opened_at_load = Forever<AnsiCodePage>();

template <typename To, typename From>
std::basic_string<To> Converted(std::basic_string_view<From> text, std::size_t most_per_unit,
                                auto convert) {
  std::basic_string<To> result(most_per_unit * text.size(), To{});
  Writer writer(result.data());
  convert(text, writer);
  result.resize(writer.end() - result.data());
  return result;
}

// The conventions that the two conversion calls share. `most_per_unit` is the most units that one
// unit of the text can make.
template <typename From, typename To>
int ConvertInto(const From* text, int length, To* result, int capacity, std::size_t most_per_unit,
                auto convert) {
  if (!text || length == 0 || capacity < 0) return Fail(ERROR_INVALID_PARAMETER);
  const std::basic_string_view<From> input(
      text, length < 0 ? std::char_traits<From>::length(text) + 1 : length);
  if (capacity > 0 && static_cast<std::size_t>(capacity) / most_per_unit >= input.size()) {
    Writer writer(result);
    convert(input, writer);
    return static_cast<int>(writer.end() - result);
  }
  if (capacity == 0) {
    Counter counter;
    convert(input, counter);
    return static_cast<int>(counter.count());
  }
  BoundedWriter writer(result, capacity);
  convert(input, writer);
  if (writer.overflowed()) return Fail(ERROR_INSUFFICIENT_BUFFER);
  return static_cast<int>(writer.count(result));
}

const auto kFromUtf8 = [](std::string_view text, auto& output) { FromUtf8Into(text, output); };
const auto kToUtf8 = [](std::u16string_view text, auto& output) { ToUtf8Into(text, output); };
const auto kFromAnsi = [](std::string_view text, auto& output) {
  Forever<AnsiCodePage>().ToWide(text, output);
};
const auto kToAnsi = [](std::u16string_view text, auto& output) {
  Forever<AnsiCodePage>().FromWide(text, output);
};

// No unit of either code page makes more than one wide unit, and no wide unit more than 3 bytes.
constexpr std::size_t kMostWidePerByte = 1;
constexpr std::size_t kMostBytesPerWide = 3;

// The terminal's ANSI code page may also be named by its number.
constexpr UINT kAnsiCodePage = 949;

bool IsKnownCodePage(UINT code_page) {
  return code_page == CP_ACP || code_page == kAnsiCodePage || code_page == CP_UTF8;
}

char16_t Folded(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : unit; }

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  return Converted<char>(text, kMostBytesPerWide, kToUtf8);
}

std::u16string FromUtf8(std::string_view text) {
  return Converted<char16_t>(text, kMostWidePerByte, kFromUtf8);
}

std::string ToAnsi(std::u16string_view text) {
  return Converted<char>(text, kMostBytesPerWide, kToAnsi);
}

std::u16string FromAnsi(std::string_view text) {
  return Converted<char16_t>(text, kMostWidePerByte, kFromAnsi);
}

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
  if (!IsKnownCodePage(code_page)) return Fail(ERROR_INVALID_PARAMETER);
  return code_page != CP_UTF8
             ? ConvertInto(text, length, result, capacity, kMostWidePerByte, kFromAnsi)
             : ConvertInto(text, length, result, capacity, kMostWidePerByte, kFromUtf8);
}

int WideCharToMultiByte(UINT code_page, DWORD, LPCWSTR text, int length, LPSTR result, int capacity,
                        LPCSTR, BOOL*) {
  if (!IsKnownCodePage(code_page)) return Fail(ERROR_INVALID_PARAMETER);
  return code_page != CP_UTF8
             ? ConvertInto(text, length, result, capacity, kMostBytesPerWide, kToAnsi)
             : ConvertInto(text, length, result, capacity, kMostBytesPerWide, kToUtf8);
}
