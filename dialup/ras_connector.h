#pragma once

#include <ras.h>
#include <windows.h>

#include <atomic>

#include "common/lock.h"
#include "common/worker_thread.h"

namespace ov410::dialup {

// Dials a phone-book entry on one thread, watches the link on another, and reports to a window.
class RasConnector {
 public:
  ~RasConnector() {
    Disconnect();
    monitor_.Stop();
  }

  // Whether a dial has been started, in place of any earlier dial or connection. Without one that
  // could not be hung up.
  bool Connect(HWND window);

  // Leaves no dial, no connection and no thread, and gives true; or, when the connection cannot be
  // hung up, keeps it and its monitor, and gives false.
  bool Disconnect();

 private:
  void DialThread(RASDIALPARAMS parameters);
  void MonitorThread(const StopSignal& stop);

  // Reports the state of the link, and hangs up a lost one. Gives false when there is none left.
  bool CheckLink();

  // Keeps the connection if the system cannot hang it up.
  void HangUp();

  // The system stores the handle from within the dial, which cannot hold the lock.
  std::atomic_ref<HRASCONN> connection() { return std::atomic_ref(connection_); }

  CriticalSection lock_;  // Keeps every other message from following that of the hang-up.
  HRASCONN connection_ = nullptr;
  std::atomic<HWND> window_ = nullptr;
  WorkerThread monitor_;
  WorkerThread dial_;
};

}  // namespace ov410::dialup
