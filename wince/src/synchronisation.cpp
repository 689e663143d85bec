// Events, mutexes, semaphores and critical sections.

#include <windows.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "wince/src/forever.h"
#include "wince/src/handles.h"
#include "wince/src/named_mutexes.h"
#include "wince/src/scheduler.h"
#include "wince/src/threads.h"

namespace wince {
namespace {

struct Event final : Waitable {
  bool TryAcquire(DWORD) override {
    if (!signalled) return false;
    // An auto-reset event goes back to unsignalled as it lets one wait through; a manual-reset one
    // stays signalled until ResetEvent.
    signalled = manual_reset;
    return true;
  }

  bool manual_reset = false;
  bool signalled = false;
};

// A name does not keep its event alive. An expired entry stays in the map and counts as free until
// CreateEventW fills it again.
struct NamedEvents : std::map<std::u16string, std::weak_ptr<Event>> {};

// The mutexes that each thread has taken and not yet fully released; under the system lock. They
// last until then, even with no handle left, for the thread's end to abandon them.
struct OwnedMutexes : std::map<DWORD, std::vector<std::shared_ptr<OwnedObject>>> {
  void Took(DWORD thread_id, OwnedObject& mutex) {
    (*this)[thread_id].push_back(mutex.shared_from_this());
  }

  // This may drop the last reference to the mutex, so a caller that goes on using it must hold its
  // own.
  void Released(DWORD thread_id, const OwnedObject& mutex) {
    const auto owned = find(thread_id);
    if (owned == end()) return;
    std::erase_if(owned->second, [&mutex](const auto& taken) { return taken.get() == &mutex; });
    if (owned->second.empty()) erase(owned);
  }
};

struct Mutex final : OwnedObject {
  bool TryAcquire(DWORD thread_id) override {
    if (depth > 0 && owner != thread_id) return false;
    // Only the first of nested takes is listed: three takes make depth 3 but one entry, which
    // ReleaseMutex removes when the depth is back at 0.
    if (depth == 0) Forever<OwnedMutexes>().Took(thread_id, *this);
    owner = thread_id;
    ++depth;
    return true;
  }

  // Reading clears the mark, so one abandonment is reported once.
  bool TakeAbandonment() override { return std::exchange(abandoned, false); }

  // Drops all nested takes at once, and does nothing if the thread is not the owner.
  void Abandon(DWORD thread_id) override {
    if (depth == 0 || owner != thread_id) return;
    depth = 0;
    owner = 0;
    abandoned = true;
  }

  DWORD owner = 0;
  int depth = 0;
  bool abandoned = false;
};

struct Semaphore final : Waitable {
  bool TryAcquire(DWORD) override {
    if (count == 0) return false;
    --count;
    return true;
  }

  LONG count = 0;
  LONG maximum = 0;
};

// Threads that wait for any critical section. The count cannot be kept in the section, whose next
// owner may delete it before the last one has looked.
std::atomic<int> section_contenders = 0;

BOOL SetEventState(HANDLE handle, bool signalled) {
  const auto event = Find<Event>(handle);
  if (!event) return FALSE;
  const SystemLock lock;
  event->signalled = signalled;
  return TRUE;
}

}  // namespace

// Uses find, so that asking adds no entry. It takes no lock itself: the caller must keep the map
// from changing meanwhile.
bool IsNameOfAnEvent(const std::u16string& name) {
  auto& events = Forever<NamedEvents>();
  const auto found = events.find(name);
  return found != events.end() && !found->second.expired();
}

void NoteMutexTaken(DWORD thread_id, OwnedObject& mutex) {
  Forever<OwnedMutexes>().Took(thread_id, mutex);
}

void NoteMutexReleased(DWORD thread_id, const OwnedObject& mutex) {
  Forever<OwnedMutexes>().Released(thread_id, mutex);
}

void AbandonMutexesOf(DWORD thread_id, const SystemLock&) {
  auto& owned = Forever<OwnedMutexes>();
  const auto found = owned.find(thread_id);
  if (found == owned.end()) return;
  // The moved list keeps each mutex alive until its Abandon has run, even when no handle is left.
  const auto taken = std::move(found->second);
  owned.erase(found);
  for (const auto& mutex : taken) mutex->Abandon(thread_id);
}

}  // namespace wince

using namespace wince;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manual_reset, BOOL signalled, LPCWSTR name) {
  if (MustFail(__func__)) return nullptr;
  // The name is checked and taken in one step.
  std::unique_lock<std::mutex> names;
  // The lock on the names comes before the system lock and is held until the return. An event
  // without a name skips it.
  if (name) names = LockMutexNames();
  if (name && IsNameOfAMutex(name, names)) return Fail<HANDLE>(ERROR_INVALID_HANDLE);

  const SystemLock lock;
  auto& named = Forever<NamedEvents>();
  // For a new name the map makes an empty entry, which gives null just as an expired one does, so
  // both lead to a new event.
  auto event = name ? named[name].lock() : nullptr;
  // This is how the caller learns whether the event is new. For an existing one, `manual_reset`
  // and `signalled` are ignored.
  SetLastError(event ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  if (!event) {
    event = std::make_shared<Event>();
    event->manual_reset = manual_reset;
    event->signalled = signalled;
    if (name) named[name] = event;
  }
  return OpenHandle(event);
}

BOOL SetEvent(HANDLE event) { return SetEventState(event, true); }

BOOL ResetEvent(HANDLE event) { return SetEventState(event, false); }

// The empty name makes a mutex without a name, as none does.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL owned, LPCWSTR name) {
  if (!name || !*name) {
    const auto mutex = std::make_shared<Mutex>();
    if (owned) {
      const SystemLock lock;
      // Succeeds at once, as the new mutex has depth 0. The lock is for the shared list of owned
      // mutexes.
      mutex->TryAcquire(GetCurrentThreadId());
    }
    SetLastError(ERROR_SUCCESS);
    return OpenHandle(mutex);
  }
  if (MustFail(__func__)) return nullptr;
  const auto [mutex, existed] = OpenNamedMutex(name, owned);
  if (!mutex) return nullptr;
  const HANDLE handle = OpenHandle(mutex);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL ReleaseMutex(HANDLE handle) {
  const DWORD thread_id = GetCurrentThreadId();
  // Named mutexes are a separate type that does its own release, so they are told apart before the
  // handle is tried as a Mutex.
  if (const auto named = std::dynamic_pointer_cast<NamedMutex>(FindObject(handle))) {
    const SystemLock lock;
    return named->Release();
  }
  const auto mutex = Find<Mutex>(handle);
  if (!mutex) return FALSE;
  const SystemLock lock;
  if (mutex->depth == 0 || mutex->owner != thread_id) return Fail(ERROR_NOT_OWNER);
  if (--mutex->depth == 0) Forever<OwnedMutexes>().Released(thread_id, *mutex);
  return TRUE;
}

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG count, LONG maximum, LPCWSTR name) {
  if (name) return Fail<HANDLE>(ERROR_NOT_SUPPORTED);
  // From here on 0 <= count <= maximum holds, which ReleaseSemaphore relies on.
  if (count < 0 || maximum <= 0 || count > maximum) return Fail<HANDLE>(ERROR_INVALID_PARAMETER);
  const auto semaphore = std::make_shared<Semaphore>();
  semaphore->count = count;
  semaphore->maximum = maximum;
  return OpenHandle(semaphore);
}

BOOL ReleaseSemaphore(HANDLE handle, LONG count, LONG* previous_count) {
  const auto semaphore = Find<Semaphore>(handle);
  if (!semaphore) return FALSE;
  if (count <= 0) return Fail(ERROR_INVALID_PARAMETER);
  const SystemLock lock;
  // Compares with the room left, since adding first could overflow. With maximum 5 and count 3,
  // releasing 3 fails as 3 > 2 and changes nothing; releasing 2 gives 5.
  if (count > semaphore->maximum - semaphore->count) return Fail(ERROR_TOO_MANY_POSTS);
  if (previous_count) *previous_count = semaphore->count;
  semaphore->count += count;
  return TRUE;
}

// A critical section takes the system lock only when it is contended. That is faster, and it keeps
// the thread sanitizer from seeing an order between threads that use different sections.

void InitializeCriticalSection(CRITICAL_SECTION* section) { *section = {}; }

void DeleteCriticalSection(CRITICAL_SECTION*) {}

// OwnerThread is 0 while the section is free. A thread that already owns it only raises LockCount,
// which the owner alone changes and which therefore need not be atomic.
void EnterCriticalSection(CRITICAL_SECTION* section) {
  const DWORD self = GetCurrentThreadId();
  const std::atomic_ref owner(section->OwnerThread);
  const auto try_enter = [&] {
    DWORD nobody = 0;
    return owner.compare_exchange_strong(nobody, self);
  };
  if (owner != self && !try_enter()) {
    // Counted before the tries in WaitUntil: a leaving thread then either sees the contender, or
    // has already stored 0 for a try to find.
    ++section_contenders;
    SystemLock().WaitUntil(kNever, try_enter);
    --section_contenders;
  }
  ++section->LockCount;
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
  // Inner leaves of nested entries stop here and keep the owner.
  if (--section->LockCount > 0) return;
  std::atomic_ref(section->OwnerThread).store(0);
  // From the store on, the section may belong to another thread or be gone, so only the global
  // count is read. Holding the system lock for a moment is the whole hand-over to the waiting
  // threads.
  if (section_contenders > 0) {
    const SystemLock hand_over;
  }
}
