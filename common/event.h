#pragma once

#include <windows.h>

#include "common/unique_handle.h"

namespace ov410 {

// An event of the system, not signalled at first. If the system could not create it, every wait
// for it fails.
class Event {
 public:
  enum Kind { kAutoReset, kManualReset };

  explicit Event(Kind kind, const WCHAR* name = nullptr)
      : handle_(CreateEventW(nullptr, kind == kManualReset, FALSE, name)) {}

  void Set() { SetEvent(handle()); }
  void Reset() { ResetEvent(handle()); }

  // Whether the event was signalled in time.
  bool Wait(DWORD milliseconds) const {
    return WaitForSingleObject(handle(), milliseconds) == WAIT_OBJECT_0;
  }

  HANDLE handle() const { return handle_.get(); }

 private:
  UniqueHandle handle_;
};

}  // namespace ov410
