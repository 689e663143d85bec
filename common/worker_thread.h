// The one kind of thread that the libraries run.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "common/event.h"
#include "common/lock.h"

namespace ov410 {

// How long a thread pauses, in milliseconds, before it tries again what has just failed.
inline constexpr DWORD kPauseAfterFailure = 100;

// Tells the body of a worker thread when to return.
class StopSignal {
 public:
  bool Requested() const;

  // Waits that long. Gives false, at once, if the thread is asked to stop.
  bool Sleep(DWORD milliseconds) const;

  // Waits for a system object. Gives WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED both for a failed
  // wait and for a request to stop.
  DWORD WaitFor(HANDLE object, DWORD milliseconds = INFINITE) const;

  // Runs code of the application, a callback or a SendMessageW, unless the thread has been asked to
  // stop. Gives false if it has been by the end. The body must then return without touching its
  // device again, for the application may have closed it or started anew without waiting.
  bool CallApplication(const std::function<void()>& call) const;

 private:
  friend class WorkerThread;

  mutable CriticalSection lock_;
  bool requested_ = false;
  mutable int application_calls_ = 0;
  Event event_{Event::kManualReset};
};

// A thread that is asked to stop, woken and joined. Every function may be called from any thread,
// the worker's own included.
//
// A thread that runs a library's code holds that library, so that FreeLibrary leaves the library
// loaded while the thread runs, and the end of its last thread unloads it. So the unload never has
// a thread to wait for: each has either let go of the library, and cannot end before the unload is
// done, or is the very thread that unloads it. Neither is waited for once the library's global
// objects begin to be destroyed. At the process's exit the system has already ended them.
//
// Declare it after the members that its body uses, so that it is destroyed before them. If the
// application can destroy the owner from a callback, the body must hold a shared_ptr to the owner.
class WorkerThread {
 public:
  using Body = std::function<void(const StopSignal&)>;

  WorkerThread();
  ~WorkerThread();  // Stops the thread.
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Gives false if the thread is already running, or the system has no thread or hold on the
  // library to give.
  bool Start(Body body);

  // Whether a body has been started, has not returned, and has not been asked to stop.
  bool IsRunning() const;

  // The handle of the running thread, which stays this object's; otherwise null.
  HANDLE handle() const;

  // A body sees the request between two waits. One that reads a port must read it with a time-out
  // (common/serial_port.h): closing the port does not end a read that waits on every system.
  void RequestStop();

  // Waits until the body has returned, and meanwhile answers messages sent to the calling thread.
  //
  // It does not wait for a thread that may itself be waiting for the caller: that is, when it is
  // called from the worker's own callback, or from a window procedure while the worker is in
  // CallApplication. Such a thread is joined later, at the latest when this object is destroyed.
  // Nor, while the library is being unloaded, for one whose body has returned.
  void Join();

  void Stop();  // RequestStop and Join.

  // Stops the thread as the destructor does: one that waits for the window procedure that we are in
  // gets its answer now, and is joined.
  void StopWithoutFail();

 private:
  struct Run;
  struct Runs;

  static Runs orphans_;  // Threads whose WorkerThread was destroyed by the thread itself.

  const std::shared_ptr<Runs> runs_;
};

}  // namespace ov410
