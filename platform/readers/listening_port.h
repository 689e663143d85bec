#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>

#include "common/bytes.h"
#include "common/lock.h"
#include "common/serial_port.h"
#include "common/worker_thread.h"

namespace ov410::platform {

// A serial port with a thread that hands each received byte to a driver.
//
// The thread handles each byte in one hold of the driver's lock. It takes bytes from the port only
// while it holds a lock that a Purge takes as well, and waits for them there in reads with the
// short time-outs, so that a close ends the wait; a Purge first ends such a read, where the system
// can. So a byte that the thread has taken before a Purge is dropped, and one that comes after it
// is taken by a later read: a driver that purges the port and changes its state under its lock
// never sees an older byte, and loses no newer one. Declare the port after all that the listener
// uses.
class ListeningPort {
 public:
  // What the thread does before the next byte, without the lock: anything that waits.
  using Sequel = std::function<void(const StopSignal&)>;

  // All run with the lock held, and all but on_open on the thread. on_byte is handed it.
  struct Listener {
    std::function<Sequel(const Lock& held, std::uint8_t)> on_byte;
    std::function<void()> on_failure;       // Bytes may be missing: the line so far is worthless.
    std::function<void()> on_open = [] {};  // The port is set up; no byte has been handled yet.
    std::function<void()> on_end = [] {};
  };

  // After kNoTimeouts, kNoState and kNoThread the port is open but nobody listens. After
  // kStateRefused the thread listens, at whatever settings the port has.
  enum class SetUp { kDone, kNoPort, kNoTimeouts, kNoState, kNoThread, kStateRefused };

  ListeningPort(CriticalSection& lock, Listener listener);
  ~ListeningPort() { Close(); }

  // What the port carries. Bytes of any value pass unchanged, and each write has a limit. A port
  // of text keeps the flow control that it has, by which a printer may pace the host, and its
  // writes wait as long as that takes.
  enum class Carrying { kAnyByte, kText };

  // Opens the port with 8N1 and kReadWhatComes; `adjust` may change its other settings.
  // Open and Close wait for an earlier thread to end: call them without the lock.
  SetUp Open(const WCHAR* name, DWORD baud_rate, void (*adjust)(DCB&) = nullptr,
             Carrying carrying = Carrying::kAnyByte);
  void Close();

  // With the lock held, no further byte is handled after either of these. HangUp also closes the
  // port, and is how the listener itself does so.
  void StopListening() { thread_.RequestStop(); }
  void HangUp();

  bool Write(ByteView bytes) { return port_.Write(bytes); }
  // Waits for the thread's read to end where the system cannot end it: up to kReaderPatience.
  void Purge();

  // A sequel that leaves the bytes which have arrived in the port until one more comes.
  Sequel AwaitNextEvent();

 private:
  // A byte that the thread has taken, with the number of purges before it was.
  struct Held {
    std::uint8_t byte;
    unsigned purges;
  };

  void Listen(const StopSignal& stop);
  bool TakeArriving(const StopSignal& stop);
  void TakeWaiting();
  void Hold(ByteView bytes);

  CriticalSection& lock_;
  const Listener listener_;
  SerialPort port_;
  CriticalSection taking_;             // Held by the thread while it reads, and by a purge.
  std::atomic<bool> purging_ = false;  // A purge waits for `taking_`: no read is to begin.
  std::atomic<bool> reading_ = false;  // The thread is in a read, or about to begin one.
  unsigned purges_ = 0;                // Changed under both locks, and read under either.
  std::deque<Held> held_;              // Only the thread's.
  WorkerThread thread_;
};

}  // namespace ov410::platform
