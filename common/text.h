// Wide and ANSI text, and text that crosses the edge of a library.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// The C standard's printf formats, %zu included. mingw-w64 gives its C runtime those and names them
// so; elsewhere they are what "printf" means.
#ifdef __MINGW_PRINTF_FORMAT
#define OV410_PRINTF_FORMAT __MINGW_PRINTF_FORMAT
#else
#define OV410_PRINTF_FORMAT printf
#endif

namespace ov410 {

// Wide text as the system has it: WCHAR, which is wchar_t on the terminal.
using WideString = std::basic_string<WCHAR>;
using WideView = std::basic_string_view<WCHAR>;

// A caller's text up to its terminator, reading no more than `limit` characters; empty for null.
template <typename Char>
std::basic_string_view<Char> TextAt(const Char* text, std::size_t limit = std::string::npos) {
  std::size_t length = 0;
  while (text && length < limit && text[length] != 0) ++length;
  return {text, length};
}

// Copies text to a caller's buffer, cut to fit and terminated. A null buffer gets nothing.
void CopyText(WideView text, WCHAR* buffer, std::size_t capacity);
void CopyText(std::string_view text, char* buffer, std::size_t capacity);

WideString ToWide(std::string_view text, UINT code_page = CP_ACP);
std::string ToMultiByte(WideView text, UINT code_page = CP_ACP);

// Only ASCII letters have a case here.
bool StartsWithIgnoringCase(WideView text, WideView prefix);

// The format is the C standard's, %zu included.
[[gnu::format(OV410_PRINTF_FORMAT, 1, 2)]] std::string Format(const char* format, ...);

}  // namespace ov410
