// The windows that get the terminal's OS keys. The keyboard driver finds their handles in the
// registry, as the values "Emul1" to "Emul9".
#pragma once

#include <windows.h>

namespace ov410 {

inline constexpr int kOsKeyCount = 9;

// Writes any value of that registry key. Gives 0 or an error number of the system.
LONG WriteKeyEmulValue(const WCHAR* name, DWORD value);

// Writes the value of one OS key, with the same result. A null window frees the key.
LONG WriteKeyEmulHandle(int os_key, HWND window);

// Frees each of the OS keys from 1 to `last_os_key` whose window no longer exists.
void PruneKeyEmulHandles(int last_os_key = kOsKeyCount);

// What an export that gives an OS key a window, or frees it, does: it first prunes the keys from 1
// to `last_os_key`, which are the library's. Gives 0, an error number of the system, or
// ERROR_NOT_ENOUGH_MEMORY if it could not be done at all.
LONG AssignOsKey(int os_key, HWND window, int last_os_key = kOsKeyCount);

}  // namespace ov410
