#include "tests/wince/entry_probe.h"

#include <windows.h>

#include <string>

#include "common/bytes.h"
#include "common/file.h"

namespace ov410::test {
namespace {

struct Global {
  Global() { Note("constructed"); }
  ~Global() { Note("destroyed"); }
};

Global first;

// Whether a file "refuse" in the root asks the library to refuse its load.
bool MustRefuse() {
  const HANDLE file =
      CreateFileW(TEXT("refuse"), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

HINSTANCE this_library = nullptr;

}  // namespace

void Note(const char* event) {
  AppendToFile(TEXT("entry_probe.log"), AsBytes(std::string(ENTRY_PROBE_NAME " ") + event + "\n"));
}

}  // namespace ov410::test

// The name that the layer gives for this library's instance, or "" with the error in the log.
extern "C" [[gnu::visibility("default")]] DWORD EntryProbeName(WCHAR* name, DWORD capacity) {
  return GetModuleFileNameW(ov410::test::this_library, name, capacity);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  using ov410::test::Note;
  if (!instance) Note("has no instance");
  if (reason == DLL_PROCESS_ATTACH) {
    ov410::test::this_library = instance;
    Note(reserved ? "attached at start" : "attached");
    return !ov410::test::MustRefuse();
  }
  if (reason == DLL_PROCESS_DETACH) Note(reserved ? "detached at exit" : "detached");
  return TRUE;
}
