// What the layer does as the system does, seen on the system: a load gives the module's instance
// and counts a reference; a thread leaves its frames at FreeLibraryAndExitThread; a mutex whose
// owner ends is abandoned; and a worker's library may be freed at any moment around its end.

#include <windows.h>

#include <cstdlib>

#include "common/loaded_library.h"
#include "tests/windows/check.h"

namespace {

constexpr const wchar_t* kProbe = L"layer_probe.dll";

template <typename Function>
Function* Find(HMODULE library, const char* name) {
  return ov410::FunctionAt<Function>(GetProcAddress(library, name));
}

void EveryLoadGivesTheInstance() {
  const HMODULE first = LoadLibraryW(kProbe);
  if (!EXPECT(first != nullptr)) return;
  EXPECT(LoadLibraryW(kProbe) == first);
  const auto instance = Find<HINSTANCE()>(first, "LayerProbeInstance");
  EXPECT(instance && instance() == first);
  wchar_t name[MAX_PATH];
  EXPECT(GetModuleFileNameW(first, name, MAX_PATH) > 0);
  EXPECT(FreeLibrary(first));
  EXPECT(GetModuleHandleW(kProbe) == first);
  EXPECT(FreeLibrary(first));
  EXPECT(GetModuleHandleW(kProbe) == nullptr);
}

void AThreadLeavesItsFrames() {
  const HMODULE library = LoadLibraryW(kProbe);
  const auto start = Find<HANDLE(LONG*)>(library, "LayerProbeStartLeavingThread");
  if (!EXPECT(start != nullptr)) return;
  LONG seen[3] = {};
  const HANDLE thread = start(seen);
  FreeLibrary(library);
  EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  DWORD exit_code = 0;
  EXPECT(GetExitCodeThread(thread, &exit_code) && exit_code == 7);
  CloseHandle(thread);
  EXPECT_EQ(seen[0], 0);  // No destructor ran,
  EXPECT_EQ(seen[1], 0);  // no catch (...) saw it,
  EXPECT_EQ(seen[2], 0);  // and nothing returned.
  EXPECT(GetModuleHandleW(kProbe) == nullptr);
}

DWORD WINAPI TakeAndEnd(LPVOID mutex) { return WaitForSingleObject(mutex, 0); }

void AMutexIsAbandonedByItsOwnersEnd() {
  for (const wchar_t* name : {static_cast<const wchar_t*>(nullptr), L"layer check"}) {
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    const HANDLE thread = CreateThread(nullptr, 0, TakeAndEnd, mutex, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(WaitForSingleObject(mutex, 100), WAIT_ABANDONED);
    EXPECT(ReleaseMutex(mutex));
    CloseHandle(mutex);
  }
}

// The application frees the library at any moment around the end of its worker's body; a hang
// here is the check's time-out.
void TheWorkersLibraryMayBeFreedAtAnyMoment() {
  std::srand(GetTickCount());
  const HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  for (int round = 0; round < 300; ++round) {
    ResetEvent(go);
    const HMODULE library = LoadLibraryW(kProbe);
    const auto start = Find<BOOL(HANDLE)>(library, "LayerProbeStartWorker");
    if (!EXPECT(start && start(go))) return;
    SetEvent(go);
    LARGE_INTEGER frequency, now, until;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&until);
    until.QuadPart += frequency.QuadPart * (std::rand() % 1000) / 1000000;
    do {
      QueryPerformanceCounter(&now);
    } while (now.QuadPart < until.QuadPart);
    FreeLibrary(library);
    for (int tries = 0; GetModuleHandleW(kProbe) && tries < 5000; ++tries) Sleep(1);
    if (!EXPECT(GetModuleHandleW(kProbe) == nullptr)) return;
  }
  CloseHandle(go);
}

}  // namespace

int main() {
  EveryLoadGivesTheInstance();
  AThreadLeavesItsFrames();
  AMutexIsAbandonedByItsOwnersEnd();
  TheWorkersLibraryMayBeFreedAtAnyMoment();
  return ov410::wine::Verdict("layer");
}
