#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "common/lock.h"
#include "common/serial_port.h"
#include "common/text.h"
#include "common/worker_thread.h"
#include "uhfserial/frame.h"
#include "uhfserial/reply.h"

namespace ov410::uhfserial {

// The line to the serial UHF module. A thread reads its frames, keeps the text of the latest, and
// announces each to the application's window.
class ModuleLink {
 public:
  ~ModuleLink() { Close(); }

  // Fails on a link that is open, and leaves it so.
  bool Open();
  void Close();
  bool IsOpen() const { return port_.IsOpen(); }

  void SetWindow(HWND window) { window_ = window; }

  // Precedes every command. Takes 50 ms, and ends with both of the port's queues empty.
  void WakeModule();

  bool Write(ByteView bytes) { return port_.Write(bytes); }
  void DiscardQueues() { port_.Purge(); }

  // Reports an outcome of the library's own, as if the module had.
  void PostResultText(std::string_view text);

  WideString PeekResult() const;
  WideString TakeResult();

  // Forgets the result and any frame that has begun.
  void ForgetInput();

 private:
  void UhfReaderThread(const StopSignal& stop);
  void Receive(std::uint8_t byte);
  void Deliver(const Reply& reply);
  void WaitReadyMessage();

  SerialPort port_;
  std::atomic<HWND> window_ = nullptr;

  mutable CriticalSection lock_;
  FrameCollector collector_;
  WideString result_;

  WorkerThread reader_;
};

}  // namespace ov410::uhfserial
