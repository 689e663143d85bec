// The terminal's serial number. The board is asked once; from then on the registry answers.
#pragma once

#include <windows.h>

namespace ov410 {

// Both fill a buffer of 60 characters: with "No Device ID" when they give false.
bool ReadSerialNumber(WCHAR* buffer);
bool ReadDeviceId(WCHAR* buffer);  // "0000" and the serial number.

}  // namespace ov410
