#include "wince/src/threads.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csetjmp>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <utility>

#include "wince/control/process.h"
#include "wince/src/desktop.h"
#include "wince/src/handles.h"
#include "wince/src/scheduler.h"

namespace wince {
namespace {

struct Thread final : Waitable {
  bool TryAcquire(DWORD) override { return ended; }

  bool ended = false;
};

// 0 until the thread is known. It has no destructor, so it stays usable while the process exits.
thread_local DWORD current_thread_id = 0;

std::atomic<std::size_t> created_threads_running = 0;

// The holder of the loader's lock and how often it has taken it; under the system lock.
DWORD loader_owner = 0;
int loader_depth = 0;

// Where FreeLibraryAndExitThread leaves the frames of a thread that the layer started, which may be
// the library's, for the layer's own frame that started it. Null on any other thread.
//
// On the system no code of the thread runs after the call: no destructor, no catch (...), and no
// noexcept frame that would end the process. A jump back to the starting frame does that. Whatever
// the abandoned frames held stays held, as it does on the system, and the library is freed only
// once the thread runs nothing but the layer's code.
thread_local jmp_buf* thread_exit_point = nullptr;
thread_local HMODULE library_to_free = nullptr;

DWORD NewThreadId() {
  static std::atomic<DWORD> next = 1;
  return next++;
}

void EndCurrentThread(const SystemLock& lock) {
  AbandonMutexesOf(current_thread_id, lock);
  DesktopUnder(lock).ForgetThread(current_thread_id);
  NoteThreadEnded(lock);
  current_thread_id = 0;
}

// Makes a thread known that the layer did not start, such as the main thread.
void AdoptCurrentThread() {
  static const pthread_key_t end_of_thread = [] {
    pthread_key_t key{};
    pthread_key_create(&key, [](void*) { EndCurrentThread(SystemLock()); });
    return key;
  }();
  current_thread_id = NewThreadId();
  pthread_setspecific(end_of_thread, &current_thread_id);
  NoteThreadStarted();
}

// Ends a thread that the layer did not start without running any more of its code. The process's
// main thread first waits for the threads that the layer started, and then exits the process.
[[noreturn]] void EndAdoptedThread(DWORD exit_code) {
  const bool is_main_thread = getpid() == gettid();
  {
    SystemLock lock;
    lock.WaitUntil(kNever, [is_main_thread] {
      return loader_owner == 0 && (!is_main_thread || created_threads_running == 0);
    });
    EndCurrentThread(lock);
  }
  if (is_main_thread) std::exit(static_cast<int>(exit_code));
  // The host's thread alone, without the unwinding of pthread_exit.
  syscall(SYS_exit, exit_code);
  __builtin_unreachable();
}

// Gives the new thread's identifier, or 0 if the host has no thread to spare.
DWORD StartKnownThread(std::function<void()> body) {
  const DWORD id = NewThreadId();
  NoteThreadStarted();  // Here and not on the new thread: the clock must not move in between.
  try {
    std::thread([id, run = std::move(body)] {
      current_thread_id = id;
      run();
    }).detach();
    return id;
  } catch (const std::system_error&) {
    NoteThreadEnded(SystemLock());
    return 0;
  }
}

}  // namespace

void StartServiceThread(std::function<void()> body) { StartKnownThread(std::move(body)); }

LoaderLock::LoaderLock() {
  const DWORD thread_id = GetCurrentThreadId();
  SystemLock().WaitUntil(kNever, [thread_id] {
    if (loader_owner != 0 && loader_owner != thread_id) return false;
    loader_owner = thread_id;
    ++loader_depth;
    return true;
  });
}

LoaderLock::~LoaderLock() {
  const SystemLock lock;
  if (--loader_depth == 0) loader_owner = 0;
}

std::size_t control::RunningThreadCount() { return created_threads_running; }

}  // namespace wince

using namespace wince;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, DWORD, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD flags, LPDWORD thread_id) {
  if (MustFail(__func__)) return nullptr;
  if (!start || flags != 0) return Fail<HANDLE>(ERROR_INVALID_PARAMETER);

  NoteThreadStartIn(reinterpret_cast<const void*>(start));
  const auto thread = std::make_shared<Thread>();
  ++created_threads_running;
  const DWORD id = StartKnownThread([thread, start, parameter] {
    jmp_buf exit_point;
    if (setjmp(exit_point) == 0) {
      thread_exit_point = &exit_point;
      start(parameter);
    }
    thread_exit_point = nullptr;
    if (const HMODULE library = std::exchange(library_to_free, nullptr)) FreeLibrary(library);
    SystemLock lock;
    // As on the system, a thread ends only while no other thread loads or frees a library.
    lock.WaitUntil(kNever, [] { return loader_owner == 0; });
    --created_threads_running;
    thread->ended = true;
    EndCurrentThread(lock);
  });
  if (id == 0) {
    --created_threads_running;
    return Fail<HANDLE>(ERROR_NOT_ENOUGH_MEMORY);
  }
  if (thread_id) *thread_id = id;
  return OpenHandle(thread);
}

DWORD GetCurrentThreadId() {
  if (current_thread_id == 0) AdoptCurrentThread();
  return current_thread_id;
}

void FreeLibraryAndExitThread(HMODULE module, DWORD exit_code) {
  if (thread_exit_point) {
    library_to_free = module;
    longjmp(*thread_exit_point, 1);
  }
  // A thread that the layer did not start has no frame of the layer's to return to, so it ends
  // where it is, as the host's threads end, without unwinding. The last thread of the process to
  // end exits it, as on the system.
  FreeLibrary(module);
  EndAdoptedThread(exit_code);
}
