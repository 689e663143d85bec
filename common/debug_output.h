#pragma once

#include <windows.h>

#include <string_view>

#include "common/text.h"

namespace ov410 {

// Writes ANSI text to the system's debug output as it is: the caller supplies the line end.
inline void DebugOutput(std::string_view text) { OutputDebugStringW(ToWide(text).c_str()); }

}  // namespace ov410
