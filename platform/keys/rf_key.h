#pragma once

#include <windows.h>

#include <list>

#include "common/lock.h"
#include "common/worker_thread.h"

namespace ov410::platform {

// Shows a message box each time the event "RFKeyEvent" is set.
class RfKeyWatch {
 public:
  // Starts one more thread, which runs for as long as this object lives and its waits succeed.
  // Gives 0 if it made the event, IDOK after a box that says the event was there before, or an
  // error number of the system.
  DWORD Start();

 private:
  WorkerThread& AddThread();

  CriticalSection lock_;
  std::list<WorkerThread> threads_;
};

}  // namespace ov410::platform
