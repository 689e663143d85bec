// The library, or the program, that the calling code is a part of.
#pragma once

#include <windows.h>

#include "common/text.h"

// The linker puts it at the start of each library's image and of the program's.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace ov410 {

// The instance handle of the library whose code calls this: the one that its DllMain is given.
inline HINSTANCE ThisLibrary() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

// Whether the calling code is the program's own, which is never unloaded.
inline bool IsInProgram() { return ThisLibrary() == GetModuleHandleW(nullptr); }

// Loads this library once more, so that it stays in memory until the handle is freed. Gives null,
// with the system's last error, if it cannot.
HMODULE HoldThisLibrary();

// The path of a file in the application's folder, the folder of the running program's executable.
// Empty if the system cannot say where that is.
WideString InApplicationFolder(WideView file_name);

}  // namespace ov410
