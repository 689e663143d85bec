#include "common/text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace ov410 {
namespace {

template <typename Char>
void CopyTerminated(std::basic_string_view<Char> text, Char* buffer, std::size_t capacity) {
  if (buffer && capacity > 0) buffer[text.copy(buffer, capacity - 1)] = 0;
}

char16_t Folded(char16_t unit) { return unit >= u'a' && unit <= u'z' ? unit - u'a' + u'A' : unit; }

}  // namespace

void CopyText(std::u16string_view text, WCHAR* buffer, std::size_t capacity) {
  CopyTerminated(text, buffer, capacity);
}

void CopyText(std::string_view text, char* buffer, std::size_t capacity) {
  CopyTerminated(text, buffer, capacity);
}

std::u16string ToWide(std::string_view text, UINT code_page) {
  if (text.empty()) return {};
  std::u16string wide(text.size(), u'\0');  // No byte makes more than one character.
  wide.resize(
      MultiByteToWideChar(code_page, 0, text.data(), text.size(), wide.data(), wide.size()));
  return wide;
}

std::string ToMultiByte(std::u16string_view text, UINT code_page) {
  if (text.empty()) return {};
  std::string bytes(3 * text.size(), '\0');  // No character makes more than three bytes.
  bytes.resize(WideCharToMultiByte(code_page, 0, text.data(), text.size(), bytes.data(),
                                   bytes.size(), nullptr, nullptr));
  return bytes;
}

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  return std::ranges::equal(text.substr(0, prefix.size()), prefix, {}, Folded, Folded);
}

std::string Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);

  std::string text(std::max(length, 0), '\0');
  va_start(arguments, format);
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  return text;
}

}  // namespace ov410
