// A critical section that lives as long as the DLL.
#pragma once

#include <windows.h>

class Section {
 public:
  Section() { InitializeCriticalSection(&section_); }
  ~Section() { DeleteCriticalSection(&section_); }
  // A CRITICAL_SECTION may not be copied or moved once initialized.
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;

  // Holds the section until its scope ends, early returns included; the owning thread can nest
  // locks without blocking.
  class Lock {
   public:
    explicit Lock(Section& section) : section_(section) {
      EnterCriticalSection(&section_.section_);
    }
    ~Lock() { LeaveCriticalSection(&section_.section_); }
    // A copy would leave the section twice for one entry.
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    Section& section_;
  };

 private:
  CRITICAL_SECTION section_;
};
