// A library that shows how the system loads, frees and ends: the instance that its DllMain is
// given, a worker that returns when told, and a thread that lets go of the library through frames
// that must not see it go.

#include <windows.h>

#include "common/this_library.h"
#include "common/worker_thread.h"

extern "C" void EntryProbeCallThroughC(void (*call)(void*), void* argument);

namespace {

HINSTANCE given_instance = nullptr;
ov410::WorkerThread worker;

// What the leaving thread's frames saw, in the program's memory, which outlasts this library.
struct Seen {
  LONG unwound;
  LONG caught;
  LONG returned;
};

struct Leaving {
  HMODULE library;
  Seen* seen;
};

struct NotedAtUnwinding {
  Seen* seen;
  ~NotedAtUnwinding() { ++seen->unwound; }
};

[[noreturn]] void LeaveWithoutThrowing(HMODULE library) noexcept {
  FreeLibraryAndExitThread(library, 7);
}

void LeaveInsideCatchAll(void* parameter) {
  const Leaving leaving = *static_cast<Leaving*>(parameter);
  try {
    const NotedAtUnwinding local{leaving.seen};
    LeaveWithoutThrowing(leaving.library);
  } catch (...) {
    ++leaving.seen->caught;
  }
  ++leaving.seen->returned;
}

DWORD WINAPI Leave(LPVOID parameter) {
  Leaving leaving = *static_cast<Leaving*>(parameter);
  delete static_cast<Leaving*>(parameter);
  EntryProbeCallThroughC(LeaveInsideCatchAll, &leaving);
  ++leaving.seen->returned;
  return 0;
}

}  // namespace

extern "C" HINSTANCE LayerProbeInstance() { return given_instance; }

// Starts the worker, which returns once `go` is set.
extern "C" BOOL LayerProbeStartWorker(HANDLE go) {
  return worker.Start([go](const ov410::StopSignal& stop) { stop.WaitFor(go); });
}

// Starts a thread that holds this library and lets go of it, with exit code 7, through frames of
// C, of C++ with a catch (...), and of a noexcept function.
extern "C" HANDLE LayerProbeStartLeavingThread(LONG* seen) {
  const HMODULE library = ov410::HoldThisLibrary();
  if (!library) return nullptr;
  return CreateThread(nullptr, 0, Leave, new Leaving{library, reinterpret_cast<Seen*>(seen)}, 0,
                      nullptr);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) given_instance = instance;
  return TRUE;
}
