// A library with one worker thread, whose body returns when the application tells it to.

#include <windows.h>

#include "common/worker_thread.h"

namespace {

ov410::WorkerThread worker;

}  // namespace

// Starts the worker, which returns once `go` is set. Gives whether it started.
extern "C" [[gnu::visibility("default")]] BOOL WorkerProbeStart(HANDLE go) {
  return worker.Start([go](const ov410::StopSignal& stop) { stop.WaitFor(go); });
}
