// Events, mutexes, semaphores and critical sections.

#include <fcntl.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "wince/src/descriptor.h"
#include "wince/src/forever.h"
#include "wince/src/handles.h"
#include "wince/src/paths.h"
#include "wince/src/scheduler.h"
#include "wince/src/text.h"
#include "wince/src/threads.h"

namespace wince {
namespace {

struct Event final : Waitable {
  bool TryAcquire(DWORD) override {
    if (!signalled) return false;
    signalled = manual_reset;
    return true;
  }

  bool manual_reset = false;
  bool signalled = false;
};

struct NamedEvents : std::map<std::u16string, std::weak_ptr<Event>> {};

struct Mutex final : Waitable {
  bool TryAcquire(DWORD thread_id) override {
    if (depth > 0 && owner != thread_id) return false;
    owner = thread_id;
    ++depth;
    return true;
  }

  DWORD owner = 0;
  int depth = 0;
};

// A named mutex is a file in the terminal's root, whose bytes the processes lock with the host's
// locks of open files: these belong to one opening, and the host drops them when the process ends.
//
//   byte 0, locked exclusively: the mutex is owned by a thread of the locking process;
//   byte 1, locked shared: the locking process has a handle to the mutex.
//
// The file holds one byte, 1 from the moment a thread owns the mutex until it releases it, so that
// the next owner can tell that the last one ended without releasing it.
constexpr off_t kOwnershipByte = 0;
constexpr off_t kPresenceByte = 1;
constexpr char kOwned = 1;
constexpr char kFree = 0;

bool LockByte(int file, off_t byte, short type, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  return TEMP_FAILURE_RETRY(fcntl(file, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock)) == 0;
}

std::filesystem::path MutexFile(std::u16string_view name) {
  std::string file_name;
  for (const unsigned char byte : ToUtf8(name)) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    file_name += digits;
  }
  return RootFolder() / "named mutexes" / file_name;
}

Descriptor OpenMutexFile(std::u16string_view name) {
  const auto path = MutexFile(name);
  std::error_code already_there;
  create_directories(path.parent_path(), already_there);
  return Descriptor(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
}

// What this process knows of one named mutex. It lasts as long as the process, so that its service
// thread can always reach it.
class MutexOwnership {
 public:
  explicit MutexOwnership(std::u16string_view name)
      : own_opening_(OpenMutexFile(name)), service_opening_(OpenMutexFile(name)) {}

  bool IsUsable() const { return own_opening_ && service_opening_; }

  // Called, under the system lock, when this process is the first to have the mutex.
  void Reset() const { Mark(kFree); }

  // Runs under the system lock, and so never waits for another process.
  bool TryAcquire(DWORD thread_id) {
    if (depth_ > 0) {
      if (owner_ != thread_id) return false;
      ++depth_;
      return true;
    }
    if (locked_by_ < 0) {
      if (!LockByte(own_opening_.get(), kOwnershipByte, F_WRLCK, false)) {
        another_process_wanted_ = true;
        return false;
      }
      locked_by_ = own_opening_.get();
    }
    char mark = kFree;
    abandoned_ = pread(locked_by_, &mark, 1, 0) == 1 && mark == kOwned;
    Mark(kOwned);
    owner_ = thread_id;
    depth_ = 1;
    return true;
  }

  bool TakeAbandonment() { return std::exchange(abandoned_, false); }

  // Runs under the system lock.
  BOOL Release() {
    if (depth_ == 0 || owner_ != GetCurrentThreadId()) return Fail(ERROR_NOT_OWNER);
    if (--depth_ > 0) return TRUE;
    Mark(kFree);
    Unlock();
    return TRUE;
  }

  // Waits, on a thread of its own, for another process to let the mutex go while a thread of this
  // one waits for it. Until then the virtual clock stands still, as it does for a port being read.
  void StartService() {
    StartServiceThread([this] {
      for (;;) ServeOnce();
    });
  }

 private:
  void ServeOnce() {
    {
      SystemLock lock;
      lock.WaitUntil(kNever, [this] { return another_process_wanted_; });
      another_process_wanted_ = false;
      // If a thread of this process has taken the lock since the wish was noted, its release wakes
      // the waiters, who note a new wish if another process is first again. Waiting now for the
      // lock on the service's opening, which may itself hold it, would return at once and hand
      // over a lock that the release is about to drop.
      if (locked_by_ >= 0) return;
    }
    // A second opening of the file, so that this lock also waits for the one that the first holds.
    if (!LockByte(service_opening_.get(), kOwnershipByte, F_WRLCK, true)) return;
    {
      const SystemLock hand_over;  // Giving it up lets a waiting thread take the mutex.
      locked_by_ = service_opening_.get();
    }
    const SystemLock lock;
    if (depth_ == 0) Unlock();  // Nobody waits any longer.
  }

  void Mark(char mark) const {
    const int file = locked_by_ >= 0 ? locked_by_ : own_opening_.get();
    [[maybe_unused]] const auto written = pwrite(file, &mark, 1, 0);
  }

  void Unlock() {
    LockByte(locked_by_, kOwnershipByte, F_UNLCK, false);
    locked_by_ = -1;
  }

  const Descriptor own_opening_;
  const Descriptor service_opening_;
  int locked_by_ = -1;  // The opening whose lock makes this process the owner's, if any.
  bool another_process_wanted_ = false;
  bool abandoned_ = false;
  DWORD owner_ = 0;
  int depth_ = 0;
};

struct NamedMutexes {
  std::mutex lock;  // Not the system lock, under which no thread may be started.
  // Each is made once and never destroyed.
  std::map<std::u16string, MutexOwnership*> ownerships;
  std::map<std::u16string, std::weak_ptr<struct NamedMutex>> open;
};

// What this process's handles to a named mutex share. While it exists, the process holds the
// presence byte of the mutex's file.
struct NamedMutex final : Waitable {
  NamedMutex(MutexOwnership& mutex_ownership, Descriptor presence_opening)
      : ownership(mutex_ownership), presence(std::move(presence_opening)) {}

  bool TryAcquire(DWORD thread_id) override { return ownership.TryAcquire(thread_id); }
  bool TakeAbandonment() override { return ownership.TakeAbandonment(); }

  MutexOwnership& ownership;
  const Descriptor presence;
};

// Gives the mutex, and whether another process already had it; or null with the last error set.
std::pair<std::shared_ptr<NamedMutex>, bool> OpenNamedMutex(std::u16string_view name) {
  auto& named = Forever<NamedMutexes>();
  const std::lock_guard lock(named.lock);
  const std::u16string key(name);
  if (auto mutex = named.open[key].lock()) return {std::move(mutex), true};

  MutexOwnership*& ownership = named.ownerships[key];
  if (!ownership) {
    auto made = std::make_unique<MutexOwnership>(name);
    if (!made->IsUsable()) return {Fail<std::nullptr_t>(ERROR_ACCESS_DENIED), false};
    made->StartService();
    ownership = made.release();
  }
  Descriptor presence = OpenMutexFile(name);
  if (!presence) return {Fail<std::nullptr_t>(ERROR_ACCESS_DENIED), false};
  // Only the first process gets the presence byte for itself; it then shares it with the others.
  const bool existed = !LockByte(presence.get(), kPresenceByte, F_WRLCK, false);
  if (!existed) {
    const SystemLock system_lock;  // Another thread of this process may be letting the mutex go.
    ownership->Reset();
  }
  if (!LockByte(presence.get(), kPresenceByte, F_RDLCK, true)) {
    return {Fail<std::nullptr_t>(ERROR_ACCESS_DENIED), false};
  }
  auto mutex = std::make_shared<NamedMutex>(*ownership, std::move(presence));
  named.open[key] = mutex;
  return {std::move(mutex), existed};
}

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
}  // namespace wince

using namespace wince;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manual_reset, BOOL signalled, LPCWSTR name) {
  if (MustFail(__func__)) return nullptr;

  const SystemLock lock;
  auto& named = Forever<NamedEvents>();
  auto event = name ? named[name].lock() : nullptr;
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

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL owned, LPCWSTR name) {
  if (!name) {
    const auto mutex = std::make_shared<Mutex>();
    if (owned) mutex->TryAcquire(GetCurrentThreadId());
    return OpenHandle(mutex);
  }
  if (MustFail(__func__)) return nullptr;
  const DWORD thread_id = GetCurrentThreadId();
  std::shared_ptr<NamedMutex> mutex;
  bool existed = false;
  std::tie(mutex, existed) = OpenNamedMutex(name);
  if (!mutex) return nullptr;
  if (owned && !existed) {
    const SystemLock lock;
    mutex->TryAcquire(thread_id);
  }
  const HANDLE handle = OpenHandle(mutex);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL ReleaseMutex(HANDLE handle) {
  if (const auto named = std::dynamic_pointer_cast<NamedMutex>(FindObject(handle))) {
    const SystemLock lock;
    return named->ownership.Release();
  }
  const auto mutex = Find<Mutex>(handle);
  if (!mutex) return FALSE;
  const SystemLock lock;
  if (mutex->depth == 0 || mutex->owner != GetCurrentThreadId()) return Fail(ERROR_NOT_OWNER);
  --mutex->depth;
  return TRUE;
}

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG count, LONG maximum, LPCWSTR name) {
  if (name) return Fail<HANDLE>(ERROR_NOT_SUPPORTED);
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
  if (count > semaphore->maximum - semaphore->count) return Fail(ERROR_TOO_MANY_POSTS);
  if (previous_count) *previous_count = semaphore->count;
  semaphore->count += count;
  return TRUE;
}

// A critical section takes the system lock only when it is contended. That is faster, and it keeps
// the thread sanitizer from seeing an order between threads that use different sections.

void InitializeCriticalSection(CRITICAL_SECTION* section) { *section = {}; }

void DeleteCriticalSection(CRITICAL_SECTION*) {}

void EnterCriticalSection(CRITICAL_SECTION* section) {
  const DWORD self = GetCurrentThreadId();
  const std::atomic_ref owner(section->OwnerThread);
  const auto try_enter = [&] {
    DWORD nobody = 0;
    return owner.compare_exchange_strong(nobody, self);
  };
  if (owner != self && !try_enter()) {
    ++section_contenders;
    SystemLock().WaitUntil(kNever, try_enter);
    --section_contenders;
  }
  ++section->LockCount;
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
  if (--section->LockCount > 0) return;
  std::atomic_ref(section->OwnerThread).store(0);
  if (section_contenders > 0) {
    const SystemLock hand_over;
  }
}
