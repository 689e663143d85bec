#pragma once

#include <windows.h>

#include <atomic>

#include "common/worker_thread.h"

namespace ov410 {

// Posts a message to an application's window each time the terminal resumes from suspend.
class PowerNotifier {
 public:
  explicit PowerNotifier(UINT message) : message_(message) {}

  // Gives the handle of the thread, which may have been running already, or null on failure.
  HANDLE Start();

  void SetWindow(HWND window) { window_ = window; }

  // Stops the thread and forgets the window.
  void Close();

 private:
  class Subscription;

  void PowerNotifyThread(const Subscription& resumes, const StopSignal& stop) const;

  const UINT message_;
  std::atomic<HWND> window_ = nullptr;
  WorkerThread thread_;
};

}  // namespace ov410
