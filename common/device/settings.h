// Single values under HKEY_CURRENT_USER. Each call opens and closes its key.
#pragma once

#include <windows.h>

#include <cstddef>

namespace ov410 {

// Other programs on the terminal expect every text setting to have this size.
inline constexpr std::size_t kTextSettingBytes = 100;

// 0 if the value is missing.
DWORD ReadDwordSetting(const WCHAR* key, const WCHAR* name);

// These create the key if need be, and give 0 or an error number of the system. A text is cut to
// 50 characters, which leaves no room for a terminator, or filled up with zeros.
LONG WriteDwordSetting(const WCHAR* key, const WCHAR* name, DWORD value);
LONG WriteTextSetting(const WCHAR* key, const WCHAR* name, const WCHAR* text);

}  // namespace ov410
