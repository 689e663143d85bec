#include "tests/wince/entry_probe.h"

#include <windows.h>

#include <string>

#include "common/bytes.h"
#include "common/file.h"
#include "common/this_library.h"

extern "C" void EntryProbeCallThroughC(void (*call)(void*), void* argument);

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

// A thread that the detach waits for, which it must not.
HANDLE awaited_in_detach = nullptr;

struct HeldThread {
  HMODULE library;
  HANDLE go;
};

DWORD WINAPI RunHeldThread(LPVOID parameter) {
  const HeldThread held = *static_cast<HeldThread*>(parameter);
  delete static_cast<HeldThread*>(parameter);
  WaitForSingleObject(held.go, INFINITE);
  FreeLibraryAndExitThread(held.library, 0);
}

// Frames that a thread leaves through FreeLibraryAndExitThread, none of which may see it go.
constexpr DWORD kLeavingExitCode = 7;

struct NotedAtUnwinding {
  ~NotedAtUnwinding() { Note("unwound"); }
};

[[noreturn]] void LeaveWithoutThrowing(HMODULE library) noexcept {
  FreeLibraryAndExitThread(library, kLeavingExitCode);
}

void LeaveInsideCatchAll(void* library) {
  try {
    const NotedAtUnwinding local;
    LeaveWithoutThrowing(static_cast<HMODULE>(library));
  } catch (...) {
    Note("caught");
  }
  Note("returned");
}

DWORD WINAPI Leave(LPVOID library) {
  EntryProbeCallThroughC(LeaveInsideCatchAll, library);
  Note("returned to the start");
  return 0;
}

DWORD WINAPI Pause(LPVOID) {
  Sleep(10);
  return 0;
}

}  // namespace

void Note(const char* event) {
  AppendToFile(TEXT("entry_probe.log"), AsBytes(std::string(ENTRY_PROBE_NAME " ") + event + "\n"));
}

}  // namespace ov410::test

// The name that the layer gives for this library's instance, or "" with the error in the log.
extern "C" [[gnu::visibility("default")]] DWORD EntryProbeName(WCHAR* name, DWORD capacity) {
  if (ov410::ThisLibrary() != ov410::test::this_library) return 0;
  return GetModuleFileNameW(ov410::test::this_library, name, capacity);
}

// The instance that DllMain was given.
extern "C" [[gnu::visibility("default")]] HINSTANCE EntryProbeInstance() {
  return ov410::test::this_library;
}

// Starts a thread that holds this library until `go` is set, and then lets go of it as it ends.
extern "C" [[gnu::visibility("default")]] HANDLE EntryProbeStartHeldThread(HANDLE go) {
  const HMODULE library = ov410::HoldThisLibrary();
  if (!library) return nullptr;
  return CreateThread(nullptr, 0, ov410::test::RunHeldThread,
                      new ov410::test::HeldThread{library, go}, 0, nullptr);
}

// Starts a thread that holds this library and lets go of it through frames of C, of C++ with a
// catch (...), and of a noexcept function, with exit code 7.
extern "C" [[gnu::visibility("default")]] HANDLE EntryProbeStartLeavingThread() {
  const HMODULE library = ov410::HoldThisLibrary();
  if (!library) return nullptr;
  return CreateThread(nullptr, 0, ov410::test::Leave, library, 0, nullptr);
}

// Lets the calling thread go through the same frames.
extern "C" [[gnu::visibility("default")]] void EntryProbeLeaveThisThread() {
  ov410::test::Leave(ov410::HoldThisLibrary());
}

// Starts a thread that holds nothing, and that the detach then waits for.
extern "C" [[gnu::visibility("default")]] void EntryProbeAwaitAThreadInTheDetach() {
  ov410::test::awaited_in_detach =
      CreateThread(nullptr, 0, ov410::test::Pause, nullptr, 0, nullptr);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  using ov410::test::Note;
  if (!instance) Note("has no instance");
  if (reason == DLL_PROCESS_ATTACH) {
    ov410::test::this_library = instance;
    Note(reserved ? "attached at start" : "attached");
    return !ov410::test::MustRefuse();
  }
  if (reason == DLL_PROCESS_DETACH) {
    Note(reserved ? "detached at exit" : "detached");
    if (ov410::test::awaited_in_detach)
      WaitForSingleObject(ov410::test::awaited_in_detach, INFINITE);
  }
  return TRUE;
}
