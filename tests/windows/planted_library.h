// What the library that the search check plants in the current folder leaves for the check to see.
#pragma once

#include <windows.h>

namespace ov410::wine {

// Its OVKSUHF_PowerON gives this, which the radio library never does.
inline constexpr int kPlantedPowerOnResult = 4242;

// Set, once it is loaded, to the path that it was loaded from.
inline constexpr WCHAR kPlantedLibraryVariable[] = L"OV410_PLANTED_LIBRARY";

}  // namespace ov410::wine
