// What the entry object that each library carries asks of the layer.
#pragma once

#include <windows.h>

namespace wince {

using EntryFunction = BOOL(WINAPI*)(HINSTANCE instance, DWORD reason, LPVOID reserved);

// Runs once the global objects of `library`, which is its __dso_handle, are constructed: calls its
// entry function, which may be null, for the attach, and arranges for the detach. The instance is
// the address of the library's own __ImageBase.
void AttachLibrary(void* library, HINSTANCE instance, EntryFunction entry);

}  // namespace wince
