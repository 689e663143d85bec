#pragma once

#include <windows.h>

namespace ov410 {

// A lock that its holder may take again.
class CriticalSection {
 public:
  CriticalSection() { InitializeCriticalSection(&section_); }
  ~CriticalSection() { DeleteCriticalSection(&section_); }
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

 private:
  friend class Lock;
  friend class Unlock;

  CRITICAL_SECTION section_;
};

// Holds a critical section until the end of the scope. Never hold one while an application's
// callback or window procedure can run, and so never while sending a message or joining a thread.
class [[nodiscard]] Lock {
 public:
  explicit Lock(CriticalSection& section) : section_(section.section_) {
    EnterCriticalSection(&section_);
  }
  ~Lock() { LeaveCriticalSection(&section_); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  CRITICAL_SECTION& section_;
};

// Gives up a critical section, which the thread holds once, until the end of the scope.
class [[nodiscard]] Unlock {
 public:
  explicit Unlock(CriticalSection& section) : section_(section.section_) {
    LeaveCriticalSection(&section_);
  }
  ~Unlock() { EnterCriticalSection(&section_); }
  Unlock(const Unlock&) = delete;
  Unlock& operator=(const Unlock&) = delete;

 private:
  CRITICAL_SECTION& section_;
};

}  // namespace ov410
