// The CDMA modem's entry in the phone book.
#pragma once

#include <windows.h>

#include <string_view>

#include "common/text.h"

namespace ov410::dialup {

// Writes a new entry for PPP over that modem. Gives 0, or the system's error and leaves no entry.
DWORD CreateRasEntry(const WCHAR* name, WideView device, WideView phone_number);

}  // namespace ov410::dialup
