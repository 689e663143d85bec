// Mutexes that the processes on the terminal share by their names.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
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
// Until then the mutex lasts, so that the thread's end can abandon it.
void NoteMutexTaken(DWORD thread_id, OwnedObject& mutex);
void NoteMutexReleased(DWORD thread_id, const OwnedObject& mutex);

// What a handle to a named mutex reaches.
class NamedMutex : public Waitable {
 public:
  // Under the system lock. Sets the last error if the calling thread is not the owner.
  virtual BOOL Release() = 0;
};

// Holds back every change to the names of this process's mutexes. Taken before the system lock.
std::unique_lock<std::mutex> LockMutexNames();

// Under the lock of the names: whether this process has a handle to a mutex of that name.
bool IsNameOfAMutex(const std::u16string& name, const std::unique_lock<std::mutex>& names);

// Under the lock of the names and the system lock: whether an event of that name exists.
bool IsNameOfAnEvent(const std::u16string& name);

// Gives a new handle's object, and whether the mutex already existed; or null with the last error
// set. A mutex that this call makes is owned by the calling thread if `owned`, before any other
// process can open it. The mutex lasts until the last handle to it in any process is closed.
std::pair<std::shared_ptr<NamedMutex>, bool> OpenNamedMutex(std::u16string_view name, bool owned);

}  // namespace wince
