#include "websvc/text_search.h"
#include "common/text.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace ov410::websvc {

ElementSearch::ElementSearch(WideView text, WideView name)
    : text_(text),
      open_tag_(TEXT("<") + WideString(name) + TEXT(">")),
      close_tag_(TEXT("</") + WideString(name) + TEXT(">")),
      next_(text.find(open_tag_)) {}

std::size_t ElementSearch::NextFrom(std::size_t position) {
  if (next_ < position) next_ = text_.find(open_tag_, position);
  return next_;
}

std::optional<WideView> ElementSearch::Extract(std::size_t& position) {
  if (NextFrom(position) == kNone) return std::nullopt;
  const std::size_t start = next_ + open_tag_.size();
  const std::size_t end = text_.find(close_tag_, start);
  if (end == kNone) return std::nullopt;
  position = end + close_tag_.size();
  return text_.substr(start, end - start);
}

std::optional<WideView> ExtractTagText(WideView text, WideView name) {
  std::size_t position = 0;
  return ElementSearch(text, name).Extract(position);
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
