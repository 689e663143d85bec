// Mutexes that the processes on the terminal share by their names.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "wince/src/handles.h"

namespace wince {

// A mutex of either kind, which a thread that ends owning it leaves abandoned.
class OwnedObject : public Waitable, public std::enable_shared_from_this<OwnedObject> {
 public:
  // Under the system lock, as the owner ends.
  virtual void Abandon(DWORD thread_id) = 0;
};

// Under the system lock: a thread has taken a mutex that it did not own, or let go of one in full.
void NoteMutexTaken(DWORD thread_id, OwnedObject& mutex);
void NoteMutexReleased(DWORD thread_id, const OwnedObject& mutex);

// What this process's handles to one named mutex share.
class NamedMutex : public OwnedObject {
 public:
  // Under the system lock. Sets the last error if the calling thread is not the owner.
  virtual BOOL Release() = 0;
};

// Gives the mutex, and whether another process already had it; or null with the last error set.
// A mutex that this call makes is owned by the calling thread if `owned`, before any other process
// can open it.
std::pair<std::shared_ptr<NamedMutex>, bool> OpenNamedMutex(std::u16string_view name, bool owned);

bool IsNameOfAMutex(const std::u16string& name);

// Whether an event of that name exists; under the system lock.
bool IsNameOfAnEvent(const std::u16string& name);

}  // namespace wince
