// Where the barcode engines keep their settings.
#pragma once

#include <windows.h>

#include "common/device/settings.h"

namespace ov410::platform {

// The keys, for ReadDwordSetting and its kin.
inline constexpr WCHAR kScanner1DKey[] = TEXT("ControlPanel\\1DTScanner");
inline constexpr WCHAR kScanner2DKey[] = TEXT("ControlPanel\\2DScanner");

}  // namespace ov410::platform
