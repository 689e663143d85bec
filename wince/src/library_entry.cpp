// The entry object that each library carries, as the C runtime's entry does on the system: when the
// library's global objects have been constructed, the layer calls its DllMain, if it has one.
//
// The linker orders the constructors of a library as its files on the command line, and the build
// links this file after the library's own (those marked to come first, come first still). So this
// one runs last. Not a part of libwince itself: each library is built with a copy.

#include "wince/src/library_entry.h"
#include "wince/src/image_base.h"

// Hidden, so that only this library's own can be found.
extern "C" {
[[gnu::weak, gnu::visibility("hidden")]] BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason,
                                                             LPVOID reserved);
extern void* __dso_handle;
[[gnu::visibility("hidden")]] IMAGE_DOS_HEADER __ImageBase = {};
}

namespace {

[[gnu::constructor]] void AttachThisLibrary() {
  wince::AttachLibrary(&__dso_handle, reinterpret_cast<HINSTANCE>(&__ImageBase), &DllMain);
}

}  // namespace
