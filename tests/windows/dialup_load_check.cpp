// The dial-up libraries load, give every name of their .def files, and unload. Wine only stubs
// the system's dial-up service, so nothing is dialed.

#include <windows.h>

#include <string>

#include "dialup_exports.h"  // kDialUpLibraries, made from the .def files.
#include "tests/windows/check.h"

int main() {
  for (const auto& library : kDialUpLibraries) {
    const HMODULE module = LoadLibraryW(library.file);
    if (!EXPECT(module != nullptr)) continue;
    for (const char* name : library.exports) {
      if (!GetProcAddress(module, name)) {
        std::fprintf(stderr, "%ls does not export %s\n", library.file, name);
        ++ov410::wine::failures;
      }
    }
    EXPECT(FreeLibrary(module));
    EXPECT(GetModuleHandleW(library.file) == nullptr);
  }
  return ov410::wine::Verdict("dial-up libraries");
}
