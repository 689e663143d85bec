// Finds elements and numbers in a reply. There is no XML parser behind this: tags are plain text,
// so one with attributes does not match, and nothing is unescaped. Elements are found in the
// reply's bytes, and numbers read in text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/text.h"

namespace ov410::websvc {

// Where `tag` next lies in `bytes` from `from` on, or std::string_view::npos.
std::size_t FindTag(std::string_view bytes, std::string_view tag, std::size_t from);

// Finds the elements of one name, at positions that never move back. It remembers where the next
// one opens, or that none does, so that no part of the text is searched twice.
class ElementSearch {
 public:
  static constexpr std::size_t kNone = std::string_view::npos;

  ElementSearch(std::string_view bytes, std::string_view name);

  // Where the next element opens, or kNone.
  std::size_t NextFrom(std::size_t position) {
    if (next_ < position) next_ = FindTag(text_, open_tag_, position);
    return next_;
  }

  // The content of the next element, which `position` then lies behind. Nothing if there is no such
  // element or it is never closed.
  std::optional<std::string_view> Extract(std::size_t& position) {
    if (NextFrom(position) == kNone) return std::nullopt;
    const std::size_t start = next_ + open_tag_.size();
    const std::size_t end = FindTag(text_, close_tag_, start);
    if (end == kNone) return std::nullopt;
    position = end + close_tag_.size();
    return text_.substr(start, end - start);
  }

 private:
  std::string_view text_;
  std::string open_tag_;
  std::string close_tag_;
  std::size_t next_;
};

// The content of the first element of that name.
std::optional<std::string_view> ExtractTagText(std::string_view bytes, std::string_view name);

WideView Trimmed(WideView text);

// The decimal number that the text begins with, at most INT_MAX; 0 for a negative one or none.
int ReadCount(WideView text);

}  // namespace ov410::websvc
