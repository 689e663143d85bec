#pragma once

#include <windows.h>

#include <array>

namespace wince::control {

// Bytes 4 to 15 are the serial number, which is "OV4100000001" at first. An erased record is all
// 0xFF.
using IdentityRecord = std::array<BYTE, 16>;

void SetIdentityRecord(const IdentityRecord& record);

}  // namespace wince::control
