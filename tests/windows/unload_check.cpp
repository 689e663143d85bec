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

using ov410::LoadedLibrary;

// Gives the handle of the library, freed by the application with its services running.
HMODULE FreeWithItsServicesRunning(const WCHAR* name, void (*start)(const LoadedLibrary&)) {
  LoadedLibrary library(name);
  if (!EXPECT(static_cast<bool>(library))) return nullptr;
  start(library);
  const HMODULE loaded = GetModuleHandleW(name);
  const DWORD start_time = GetTickCount();
  EXPECT(library.Free());
  EXPECT(GetTickCount() - start_time < 1000);
  EXPECT(loaded != nullptr && GetModuleHandleW(name) == loaded);
  return loaded;
}

}  // namespace

int main() {
  const HMODULE platform =
      FreeWithItsServicesRunning(L"OV410Lib.dll", [](const LoadedLibrary& library) {
        const auto notify = OV410_FIND_EXPORT(library, OV410_PowerNotifyEvent);
        const auto watch = OV410_FIND_EXPORT(library, OV410_RFKeyEvent);
        if (EXPECT(notify != nullptr && watch != nullptr)) {
          EXPECT(notify() != nullptr);
          EXPECT_EQ(watch(), 0);
        }
      });
  const HMODULE utility =
      FreeWithItsServicesRunning(L"OVUTIL.dll", [](const LoadedLibrary& library) {
        const auto notify = OV410_FIND_EXPORT(library, OV_PowerNotifyEvent);
        const auto vibrate = OV410_FIND_EXPORT(library, OV_VibratorTime);
        if (EXPECT(notify != nullptr && vibrate != nullptr)) {
          EXPECT(notify() != nullptr);
          EXPECT_EQ(vibrate(300), 1);
        }
      });

  // Loaded again, each is the same library, with its state.
  Sleep(400);
  for (const auto& [name, library] :
       {std::pair{L"OV410Lib.dll", platform}, {L"OVUTIL.dll", utility}}) {
    const HMODULE again = LoadLibraryW(name);
    EXPECT(again == library);
    FreeLibrary(again);
  }
  return ov410::wine::Verdict("unloading");
}
