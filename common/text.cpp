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

WCHAR Folded(WCHAR unit) {
  return unit >= TEXT('a') && unit <= TEXT('z') ? unit - TEXT('a') + TEXT('A') : unit;
}

}  // namespace

void CopyText(WideView text, WCHAR* buffer, std::size_t capacity) {
  CopyTerminated(text, buffer, capacity);
}

void CopyText(std::string_view text, char* buffer, std::size_t capacity) {
  CopyTerminated(text, buffer, capacity);
}

WideString ToWide(std::string_view text, UINT code_page) {
  if (text.empty()) return {};
  WideString wide(text.size(), TEXT('\0'));  // No byte makes more than one character.
  wide.resize(
      MultiByteToWideChar(code_page, 0, text.data(), text.size(), wide.data(), wide.size()));
  return wide;
}

std::string ToMultiByte(WideView text, UINT code_page) {
  if (text.empty()) return {};
  std::string bytes(3 * text.size(), '\0');  // No character makes more than three bytes.
  bytes.resize(WideCharToMultiByte(code_page, 0, text.data(), text.size(), bytes.data(),
                                   bytes.size(), nullptr, nullptr));
  return bytes;
}

bool StartsWithIgnoringCase(WideView text, WideView prefix) {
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
