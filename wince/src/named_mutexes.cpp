#include "wince/src/named_mutexes.h"

#include <fcntl.h>
#include <pthread.h>

#include <cstdio>
#include <map>
#include <mutex>

#include "wince/src/descriptor.h"
#include "wince/src/forever.h"
#include "wince/src/paths.h"
#include "wince/src/scheduler.h"
#include "wince/src/text.h"
#include "wince/src/threads.h"

namespace wince {
namespace {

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

// The name's bytes in hexadecimal, in folders of a few hundred digits each, so that a name as long
// as a path fits the host's limit on a file name. Only the file has the extension.
std::filesystem::path MutexFile(std::u16string_view name) {
  constexpr std::size_t kDigitsInAFolderName = 200;
  std::string digits;
  for (const unsigned char byte : ToUtf8(name)) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    digits += pair;
  }
  std::filesystem::path path = RootFolder() / "named mutexes";
  for (; digits.size() > kDigitsInAFolderName; digits.erase(0, kDigitsInAFolderName)) {
    path /= digits.substr(0, kDigitsInAFolderName);
  }
  return path / (digits + ".mutex");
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

  // In a child of a fork, which shares the parent's openings and so its locks: from now on this
  // one does nothing, and the child makes its own.
  void LeaveToParent() { left_to_parent_ = true; }

  // Runs under the system lock, and so never waits for another process.
  bool TryAcquire(DWORD thread_id) {
    if (left_to_parent_) return false;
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
    if (left_to_parent_ || depth_ == 0 || owner_ != GetCurrentThreadId()) {
      return Fail(ERROR_NOT_OWNER);
    }
    if (--depth_ > 0) return TRUE;
    Mark(kFree);
    Unlock();
    return TRUE;
  }

  // Runs under the system lock. The file stays marked owned, for the next owner to see.
  bool Abandon(DWORD thread_id) {
    if (left_to_parent_ || depth_ == 0 || owner_ != thread_id) return false;
    depth_ = 0;
    owner_ = 0;
    Unlock();
    return true;
  }

  bool IsOwnedBy(DWORD thread_id) const { return depth_ > 0 && owner_ == thread_id; }

  // Waits, on a thread of its own, for another process to let the mutex go while a thread of this
  // one waits for it. The virtual clock goes on meanwhile.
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
      if (locked_by_ >= 0 || left_to_parent_) return;
      NoteOutsideWaitBegins(lock);
    }
    // A second opening of the file, so that this lock also waits for the one that the first holds.
    const bool locked = LockByte(service_opening_.get(), kOwnershipByte, F_WRLCK, true);
    {
      const SystemLock hand_over;  // Giving it up lets a waiting thread take the mutex.
      NoteOutsideWaitEnds(hand_over);
      if (!locked) return;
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
  bool left_to_parent_ = false;
  int locked_by_ = -1;  // The opening whose lock makes this process the owner's, if any.
  bool another_process_wanted_ = false;
  bool abandoned_ = false;
  DWORD owner_ = 0;
  int depth_ = 0;
};

struct NamedMutexes {
  // The lock is taken across a fork, before the system lock, as this process takes them.
  NamedMutexes() {
    SystemLock();  // Makes the scheduler first, whose handlers then run after these.
    pthread_atfork([] { Forever<NamedMutexes>().lock.lock(); },
                   [] { Forever<NamedMutexes>().lock.unlock(); },
                   [] { Forever<NamedMutexes>().ForgetInChild(); });
  }

  // Runs in the child of a fork, where only the forking thread goes on.
  void ForgetInChild() {
    lock.unlock();
    for (const auto& [name, ownership] : ownerships) ownership->LeaveToParent();
    ownerships.clear();
    open.clear();
  }

  std::mutex lock;  // Not the system lock, under which no thread may be started.
  // Each is made once and never destroyed.
  std::map<std::u16string, MutexOwnership*> ownerships;
  std::map<std::u16string, std::weak_ptr<struct NamedMutexObject>> open;
};

// What this process's handles to a named mutex share. While it exists, the process holds the
// presence byte of the mutex's file.
struct NamedMutexObject final : NamedMutex {
  NamedMutexObject(MutexOwnership& mutex_ownership, Descriptor presence_opening)
      : ownership(mutex_ownership), presence(std::move(presence_opening)) {}

  bool TryAcquire(DWORD thread_id) override {
    const bool was_owner = ownership.IsOwnedBy(thread_id);
    if (!ownership.TryAcquire(thread_id)) return false;
    if (!was_owner) NoteMutexTaken(thread_id, *this);
    return true;
  }
  bool TakeAbandonment() override { return ownership.TakeAbandonment(); }
  void Abandon(DWORD thread_id) override { ownership.Abandon(thread_id); }

  BOOL Release() override {
    const DWORD thread_id = GetCurrentThreadId();
    if (!ownership.Release()) return FALSE;
    if (!ownership.IsOwnedBy(thread_id)) NoteMutexReleased(thread_id, *this);
    return TRUE;
  }

  MutexOwnership& ownership;
  const Descriptor presence;
};

}  // namespace

bool IsNameOfAMutex(const std::u16string& name) {
  auto& named = Forever<NamedMutexes>();
  const std::lock_guard lock(named.lock);
  const auto found = named.open.find(name);
  return found != named.open.end() && !found->second.expired();
}

std::pair<std::shared_ptr<NamedMutex>, bool> OpenNamedMutex(std::u16string_view name, bool owned) {
  const std::u16string key(name);
  {
    const SystemLock system_lock;
    if (IsNameOfAnEvent(key)) return {Fail<std::nullptr_t>(ERROR_INVALID_HANDLE), false};
  }
  const DWORD thread_id = GetCurrentThreadId();
  auto& named = Forever<NamedMutexes>();
  const std::lock_guard lock(named.lock);
  if (auto mutex = named.open[key].lock()) return {std::move(mutex), true};

  MutexOwnership*& ownership = named.ownerships[key];
  if (!ownership) {
    auto made = std::make_unique<MutexOwnership>(name);
    if (!made->IsUsable()) return {Fail<std::nullptr_t>(ERROR_ACCESS_DENIED), false};
    made->StartService();
    ownership = made.release();
  }
  auto mutex = std::make_shared<NamedMutexObject>(*ownership, OpenMutexFile(name));
  const int presence = mutex->presence.get();
  if (presence < 0) return {Fail<std::nullptr_t>(ERROR_ACCESS_DENIED), false};
  // Only the first process gets the presence byte for itself; it then shares it with the others,
  // who wait until then.
  const bool existed = !LockByte(presence, kPresenceByte, F_WRLCK, false);
  if (!existed) {
    const SystemLock system_lock;  // Another thread of this process may be letting the mutex go.
    ownership->Reset();
    if (owned) mutex->TryAcquire(thread_id);
  }
  if (!LockByte(presence, kPresenceByte, F_RDLCK, true)) {
    return {Fail<std::nullptr_t>(ERROR_ACCESS_DENIED), false};
  }
  named.open[key] = mutex;
  return {std::move(mutex), existed};
}

}  // namespace wince
