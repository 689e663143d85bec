// Which board this is and what is fitted to it, as the registry says at the moment of asking.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/text.h"

namespace ov410 {

// Under HKEY_CURRENT_USER.
inline constexpr WCHAR kConfigKey[] = TEXT("ControlPanel\\Config");

// The names of the module configuration values in that key.
namespace module_value {
// 1: "11", "20" and "32" count.
inline constexpr WCHAR kExtendedRules[] = TEXT("0");
// 3: the 1D engine speaks SSI.
inline constexpr WCHAR kScanEngine[] = TEXT("1");
// 1: the UHF module hangs on STGP1.
inline constexpr WCHAR kUhfOnStgp1[] = TEXT("4");
// 1: the 13.56 MHz reader also hangs on STGP1.
inline constexpr WCHAR kHfReader[] = TEXT("11");
// 1: GPS on STGP1; 7: on both power lines.
inline constexpr WCHAR kGps[] = TEXT("20");
// 1: modem commands go to the phone program.
inline constexpr WCHAR kPhoneOwnsModem[] = TEXT("32");
// Not 0: the power code replaces STGP0.
inline constexpr WCHAR kUsesPowerCode[] = TEXT("33");
// Not 0: the CF card driver switches WLAN.
inline constexpr WCHAR kWlanIsCard[] = TEXT("Version");
}  // namespace module_value

// 0 if the value is missing.
DWORD ModuleValue(const WCHAR* name);

// The version text of the operating system, whose first two letters name the board; may be empty.
WideString ReadBoardVersion();

// Whether the version text begins with one of these, in either case.
bool BoardIsOneOf(std::initializer_list<WideView> prefixes);

// Whether module power is reached through STGP0 or the power code in place of STGP1.
bool IsRedirectedBoard();

// What the module values say of a redirected board.
bool HasExtendedRules();
bool UsesPowerCode();
bool StaysOnStgp1(const WCHAR* module);  // `module` is the name of that module's value.

}  // namespace ov410
