// Freeing a library while its threads run returns at once: each thread holds its library, which
// stays, whole, until the thread ends or the process exits. A library that waited for its threads
// there would wait for ever, since the loader lets no thread end while it frees a library.

#include <ov410/ov410lib.h>
#include <ov410/ovutil.h>
#include <windows.h>

#include <utility>

#include "common/loaded_library.h"
#include "tests/windows/check.h"

namespace {

template <typename Function>
Function* Export(HMODULE library, const char* name) {
  const auto found = ov410::FunctionAt<Function>(GetProcAddress(library, name));
  EXPECT(found != nullptr);
  return found;
}

#define EXPORT(library, name) Export<decltype(name)>(library, #name)

// Gives the handle of the library, freed by the application with its services running.
HMODULE FreeWithItsServicesRunning(const WCHAR* name, void (*start)(HMODULE)) {
  const HMODULE library = LoadLibraryW(name);
  if (!EXPECT(library != nullptr)) return nullptr;
  start(library);
  const DWORD start_time = GetTickCount();
  EXPECT(FreeLibrary(library));
  EXPECT(GetTickCount() - start_time < 1000);
  EXPECT(GetModuleHandleW(name) == library);
  return library;
}

}  // namespace

int main() {
  const HMODULE platform = FreeWithItsServicesRunning(L"OV410Lib.dll", [](HMODULE library) {
    if (const auto notify = EXPORT(library, OV410_PowerNotifyEvent)) EXPECT(notify() != nullptr);
    if (const auto watch = EXPORT(library, OV410_RFKeyEvent)) EXPECT_EQ(watch(), 0);
  });
  const HMODULE utility = FreeWithItsServicesRunning(L"OVUTIL.dll", [](HMODULE library) {
    if (const auto notify = EXPORT(library, OV_PowerNotifyEvent)) EXPECT(notify() != nullptr);
    if (const auto vibrate = EXPORT(library, OV_VibratorTime)) EXPECT_EQ(vibrate(300), 1);
  });

  // Loaded again, each is the same library, with its state, and can be closed.
  Sleep(400);
  for (const auto& [name, library] :
       {std::pair{L"OV410Lib.dll", platform}, {L"OVUTIL.dll", utility}}) {
    const HMODULE again = LoadLibraryW(name);
    EXPECT(again == library);
    FreeLibrary(again);
  }
  return ov410::wine::Verdict("unloading");
}
