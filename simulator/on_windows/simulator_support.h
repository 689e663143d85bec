// What the simulator needs of the system on Windows. No test runs there, so nothing reads the
// record of calls and no call is asked to fail; the lock is the system's critical section.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

namespace ov410::simulator {

// A critical section in the form that std::lock_guard takes.
class Mutex {
 public:
  Mutex() { InitializeCriticalSection(&section_); }
  ~Mutex() { DeleteCriticalSection(&section_); }
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock() { EnterCriticalSection(&section_); }
  void unlock() { LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

// Keeps nothing, since nobody reads it.
template <typename Entry>
class Journal {
 public:
  void Add(Entry) {}
  std::vector<Entry> Take() { return {}; }
};

inline bool MustFail(std::string_view) { return false; }

}  // namespace ov410::simulator
