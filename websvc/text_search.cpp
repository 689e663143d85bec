#include "websvc/text_search.h"
#include "common/text.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace ov410::websvc {

// In a reply the next tag most often lies a few bytes on, so those are looked at one by one;
// further on, the search looks for the tag's first byte eight at a time.
std::size_t FindTag(std::string_view bytes, std::string_view tag, std::size_t from) {
  if (from > bytes.size() || tag.size() > bytes.size() - from) return ElementSearch::kNone;
  const char* const data = bytes.data();
  const char first = tag.front();
  const std::size_t end = bytes.size() - tag.size() + 1;  // Past the last place where it may start.
  const auto is_at = [data, tag](std::size_t at) {
    for (std::size_t i = 1; i < tag.size(); ++i) {
      if (data[at + i] != tag[i]) return false;
    }
    return true;
  };

  constexpr std::size_t kNear = 16;
  std::size_t at = from;
  for (const std::size_t close_by = std::min(end, from + kNear); at < close_by; ++at) {
    if (data[at] == first && is_at(at)) return at;
  }
  constexpr std::uint64_t kOnes = 0x0101'0101'0101'0101;
  constexpr std::uint64_t kHighs = 0x8080'8080'8080'8080;
  const std::uint64_t pattern = kOnes * static_cast<unsigned char>(first);
  while (at < end) {
    for (std::uint64_t word; at + 8 <= end; at += 8) {
      std::memcpy(&word, data + at, sizeof word);
      const std::uint64_t equal = word ^ pattern;
      if ((equal - kOnes) & ~equal & kHighs) break;  // One of the eight may be the first byte.
    }
    for (const std::size_t stop = std::min(at + 8, end); at < stop; ++at) {
      if (data[at] == first && is_at(at)) return at;
    }
  }
  return ElementSearch::kNone;
}

ElementSearch::ElementSearch(std::string_view bytes, std::string_view name)
    : text_(bytes),
      open_tag_("<" + std::string(name) + ">"),
      close_tag_("</" + std::string(name) + ">"),
      next_(FindTag(bytes, open_tag_, 0)) {}

std::optional<std::string_view> ExtractTagText(std::string_view bytes, std::string_view name) {
  std::size_t position = 0;
  return ElementSearch(bytes, name).Extract(position);
}

WideView Trimmed(WideView text) {
  // The last is the full-width space of the Korean input method.
  constexpr WideView kWhiteSpace = TEXT(" \t\n\v\f\r\u3000");
  text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
  return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

int ReadCount(WideView text) {
  text = Trimmed(text);
  if (text.starts_with(TEXT('+'))) text.remove_prefix(1);
  std::int64_t count = 0;
  for (const WCHAR digit : text.substr(0, text.find_first_not_of(TEXT("0123456789")))) {
    count = std::min<std::int64_t>(10 * count + (digit - TEXT('0')), INT_MAX);
  }
  return static_cast<int>(count);
}

}  // namespace ov410::websvc
