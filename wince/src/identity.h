// The identity record that the board keeps.
#pragma once

#include <windows.h>

#include <span>

namespace wince {

// Reads or erases the record, if that is what the board's control code asks for. Gives the number
// of bytes put into `output`.
DWORD ServeIdentityCode(DWORD code, std::span<BYTE> output);

}  // namespace wince
