#include "common/worker_thread.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <utility>
#include <vector>

#include "common/guarded.h"
#include "common/outlasting.h"
#include "common/this_library.h"
#include "common/unique_handle.h"

namespace ov410 {
namespace {

// Set when this library's global objects begin to be destroyed, at its unload or at the process's
// exit. Only then is a thread whose body has returned left unjoined.
std::atomic<bool> library_ending = false;

// Made at the first start of a thread, later than the library's global objects, and so destroyed
// before any of them. (Made at load, its place among them would depend on the linker.)
struct EndOfLibrary {
  ~EndOfLibrary() { library_ending = true; }
};

void WatchForEndOfLibrary() { [[maybe_unused]] static const EndOfLibrary watch; }

}  // namespace

bool StopSignal::Requested() const {
  const Lock lock(lock_);
  return requested_;
}

bool StopSignal::Sleep(DWORD milliseconds) const {
  // Loops pause here after a failure, so this must take its time even when waiting itself fails.
  if (WaitForSingleObject(event_.handle(), milliseconds) == WAIT_FAILED && !Requested()) {
    ::Sleep(std::min(milliseconds, kPauseAfterFailure));
  }
  return !Requested();
}

DWORD StopSignal::WaitFor(HANDLE object, DWORD milliseconds) const {
  const HANDLE handles[] = {event_.handle(), object};
  const DWORD result = WaitForMultipleObjects(std::size(handles), handles, FALSE, milliseconds);
  if (result == WAIT_OBJECT_0 + 1) return WAIT_OBJECT_0;
  return result == WAIT_TIMEOUT ? WAIT_TIMEOUT : WAIT_FAILED;
}

bool StopSignal::CallApplication(const std::function<void()>& call) const {
  {
    const Lock lock(lock_);
    if (requested_) return false;
    ++application_calls_;
  }
  Guarded(call);
  const Lock lock(lock_);
  --application_calls_;
  return !requested_;
}

// One start of the thread. It is kept until the thread has ended.
struct WorkerThread::Run {
  // The thread holds its library, so that the library cannot be unloaded before the thread has
  // left its code. Without that, the unload would have to wait for the thread, and on the system a
  // thread cannot end while the loader is busy with an unload.
  //
  // Once it is marked finished, the run may be destroyed at any moment, and the thread touches it
  // no more. It is marked before the thread lets go: its release may not be the last one, and then
  // the application's may be, whose unload must not wait for a thread that cannot end until it is
  // done.
  static DWORD WINAPI Main(LPVOID parameter) {
    Run& run = *static_cast<Run*>(parameter);
    const HMODULE library = run.library;
    Guarded([&run] { std::exchange(run.body, nullptr)(run.stop); });
    run.finished.store(true);
    if (library) FreeLibraryAndExitThread(library, 0);
    return 0;
  }

  bool HasEnded() const { return WaitForSingleObject(thread.get(), 0) == WAIT_OBJECT_0; }

  // Whether nothing is left to wait for. While this library is being unloaded, a run whose body has
  // returned is as good as ended: it needs the loader, which the unload holds, to end.
  bool IsOver() const { return (finished && library_ending) || HasEnded(); }

  bool IsInApplication() const {
    const Lock lock(stop.lock_);
    return stop.application_calls_ > 0;
  }

  void RequestStop() {
    const Lock lock(stop.lock_);
    stop.requested_ = true;
    stop.event_.Set();
  }

  void AwaitEnd() const {
    const HANDLE handle = thread.get();
    while (MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE) ==
           WAIT_OBJECT_0 + 1) {
      MSG ignored;
      PeekMessageW(&ignored, nullptr, 0, 0, PM_NOREMOVE);
    }
  }

  Body body;
  StopSignal stop;
  std::atomic<bool> finished = false;  // The body has returned.
  HMODULE library = nullptr;           // Null for a thread of the program's own code.
  UniqueHandle thread;
  DWORD thread_id = 0;
};

// The runs that have not been seen to end. Only the last can be without a request to stop.
struct WorkerThread::Runs {
  ~Runs() { JoinWithoutFail(); }

  std::vector<std::shared_ptr<Run>> Unfinished() {
    const Lock held(lock);
    std::erase_if(list, [](const auto& run) { return run->IsOver(); });
    return list;
  }

  const Run* Running() const {
    const Run* last = list.empty() ? nullptr : list.back().get();
    return last && !last->stop.Requested() && !last->finished ? last : nullptr;
  }

  bool IncludeThisThread() {
    return std::ranges::any_of(
        Unfinished(), [](const auto& run) { return run->thread_id == GetCurrentThreadId(); });
  }

  void JoinThoseNotWaitingForUs() {
    if (IncludeThisThread()) return;
    for (const auto& run : Unfinished()) {
      if (!(InSendMessage() && run->IsInApplication())) run->AwaitEnd();
    }
    Unfinished();
  }

  // For when there is no later chance. A thread that waits for the window procedure that we are in
  // gets its answer now.
  void JoinWithoutFail() {
    for (const auto& run : Unfinished()) {
      if (run->thread_id == GetCurrentThreadId()) continue;  // It is making the process exit.
      while (run->IsInApplication() && ReplyMessage(0)) {
      }
      run->AwaitEnd();
    }
    Unfinished();
  }

  CriticalSection lock;
  std::vector<std::shared_ptr<Run>> list;
};

OV410_OUTLASTING WorkerThread::Runs WorkerThread::orphans_;

WorkerThread::WorkerThread() : runs_(std::make_shared<Runs>()) {}

WorkerThread::~WorkerThread() {
  RequestStop();
  if (!runs_->IncludeThisThread()) {
    runs_->JoinWithoutFail();
    return;
  }
  const Lock own_lock(runs_->lock);
  const Lock orphans_lock(orphans_.lock);
  orphans_.Unfinished();
  std::ranges::copy(std::exchange(runs_->list, {}), std::back_inserter(orphans_.list));
}

bool WorkerThread::Start(Body body) {
  if (IsRunning()) return false;
  const auto runs = runs_;  // A message that is answered while joining may destroy this object.
  runs->JoinThoseNotWaitingForUs();

  WatchForEndOfLibrary();
  const auto run = std::make_shared<Run>();
  run->body = std::move(body);
  if (!IsInProgram() && !(run->library = HoldThisLibrary())) return false;
  const Lock lock(runs->lock);
  if (!runs->Running() && run->stop.event_.handle()) {
    runs->list.push_back(run);
    run->thread.reset(CreateThread(nullptr, 0, Run::Main, run.get(), 0, &run->thread_id));
    if (run->thread) return true;
    runs->list.pop_back();
  }
  if (run->library) FreeLibrary(run->library);
  return false;
}

bool WorkerThread::IsRunning() const { return handle() != nullptr; }

HANDLE WorkerThread::handle() const {
  const Lock lock(runs_->lock);
  const Run* run = runs_->Running();
  return run ? run->thread.get() : nullptr;
}

void WorkerThread::RequestStop() {
  const Lock lock(runs_->lock);
  for (const auto& run : runs_->list) run->RequestStop();
}

void WorkerThread::Join() {
  const auto runs = runs_;  // As in Start.
  runs->JoinThoseNotWaitingForUs();
}

void WorkerThread::Stop() {
  RequestStop();
  Join();
}

void WorkerThread::StopWithoutFail() {
  RequestStop();
  const auto runs = runs_;  // As in Start.
  runs->JoinWithoutFail();
}

}  // namespace ov410
