// Text inside the layer.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace wince {

// A caller's text; empty for null.
inline std::u16string_view ViewOf(LPCWSTR text) { return text ? text : u""; }

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
std::string ToAnsi(std::u16string_view text);
std::u16string FromAnsi(std::string_view text);

// Only ASCII letters have a case here.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);

struct LessIgnoringCase {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const;
};

}  // namespace wince
