// Finds elements and numbers in a reply. There is no XML parser behind this: tags are plain text,
// so one with attributes does not match, and nothing is unescaped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ov410::websvc {

// Finds the elements of one name, at positions that never move back. It remembers where the next
// one opens, or that none does, so that no part of the text is searched twice.
class ElementSearch {
 public:
  static constexpr std::size_t kNone = std::u16string_view::npos;

  ElementSearch(std::u16string_view text, std::u16string_view name);

  // Where the next element opens, or kNone.
  std::size_t NextFrom(std::size_t position);

  // The content of the next element, which `position` then lies behind. Nothing if there is no such
  // element or it is never closed.
  std::optional<std::u16string_view> Extract(std::size_t& position);

 private:
  std::u16string_view text_;
  std::u16string open_tag_;
  std::u16string close_tag_;
  std::size_t next_;
};

// The content of the first element of that name.
std::optional<std::u16string_view> ExtractTagText(std::u16string_view text,
                                                  std::u16string_view name);

std::u16string_view Trimmed(std::u16string_view text);

// The decimal number that the text begins with, at most INT_MAX; 0 for a negative one or none.
int ReadCount(std::u16string_view text);

}  // namespace ov410::websvc
