#include "wince/src/named_mutexes.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "wince/src/descriptor.h"
#include "wince/src/forever.h"
#include "wince/src/paths.h"
#include "wince/src/scheduler.h"
#include "wince/src/threads.h"

namespace wince {
namespace {

// A named mutex is a file in the terminal's root, whose bytes the processes lock with the host's
// locks of open files: these belong to one opening, and the host drops them when the process ends.
//
//   byte 0, locked exclusively: the mutex is owned by a thread of the locking process;
//   byte 1, locked shared: the locking process has a handle to the mutex; locked exclusively by the
//           process that makes the mutex or deletes it, while it does.
//
// The file holds one byte, 1 from the moment a thread owns the mutex until it releases it, so that
// the next owner can tell that the last one ended without releasing it.
//
// The process that closes the last handle anywhere deletes the mutex: it removes the file. One that
// opened the file meanwhile finds it removed once it has its lock, and tries the name again, which
// makes a new mutex.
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

bool IsRemoved(int file) {
  struct stat status {};
  return fstat(file, &status) != 0 || status.st_nlink == 0;
}

// The name's 16-bit units in hexadecimal, in folders of a few hundred digits each, so that a name
// as long as a path fits the host's limit on a file name. Only the file has the extension.
std::filesystem::path MutexPath(std::u16string_view name) {
  constexpr std::size_t kDigitsInAFolderName = 200;
  std::string digits;
  for (const char16_t unit : name) {
    char four[5];
    std::snprintf(four, sizeof four, "%04x", static_cast<unsigned>(unit));
    digits += four;
  }
  std::filesystem::path path = RootFolder() / "named mutexes";
  for (; digits.size() > kDigitsInAFolderName; digits.erase(0, kDigitsInAFolderName)) {
    path /= digits.substr(0, kDigitsInAFolderName);
  }
  return path / (digits + ".mutex");
}

// Another opening of the very file that `file` has open, wherever its name now leads.
Descriptor Reopen(const Descriptor& file) {
  const std::string path = "/proc/self/fd/" + std::to_string(file.get());
  return Descriptor(open(path.c_str(), O_RDWR | O_CLOEXEC));
}

class MutexFile;

// Waits, on a thread of its own, for another process to let a mutex of one name go while a thread
// of this one waits for it. The virtual clock goes on meanwhile. Made once for each name and never
// destroyed, so that its thread can always reach it.
class MutexService {
 public:
  MutexService() {
    StartServiceThread([this] {
      for (;;) ServeOnce();
    });
  }

  // Under the system lock.
  void Want(std::shared_ptr<MutexFile> file) { wanted_ = std::move(file); }

  // Under the system lock, as this process lets the mutex go: a wish noted before is spent. Served
  // now, it would take the lock from this process's next try for a moment. A thread that still
  // waits tries again when the release wakes it, and notes a new wish if another process is first.
  void Forget(const MutexFile* file) {
    if (wanted_.get() == file) wanted_.reset();
  }

 private:
  void ServeOnce();

  std::shared_ptr<MutexFile> wanted_;
};

// One mutex, as this process knows it: it lasts while a handle or a wait of this process reaches
// it, or one of its threads owns it.
class MutexFile final : public OwnedObject {
 public:
  MutexFile(std::filesystem::path path, Descriptor own_opening, Descriptor service_opening,
            MutexService& service)
      : path_(std::move(path)),
        own_opening_(std::move(own_opening)),
        service_opening_(std::move(service_opening)),
        service_(service) {}

  // Under the system lock, for a mutex that this process has just made.
  void Reset() const { Mark(kFree); }

  // Under the lock of the names, for a mutex that this process has just made: others may open it.
  void Share() const { LockByte(own_opening_.get(), kPresenceByte, F_RDLCK, false); }

  // Under the lock of the names.
  bool IsNamed() const { return references_ > 0 && !gone_; }
  void AddReference() { ++references_; }

  // Under the lock of the names: whether a new handle may reach this mutex. It may not once the
  // mutex has been deleted, after this process had let go of it.
  bool Rejoin() {
    if (gone_) return false;
    if (references_ > 0) return true;
    if (LockByte(own_opening_.get(), kPresenceByte, F_RDLCK, true) &&
        !IsRemoved(own_opening_.get())) {
      return true;
    }
    const SystemLock lock;
    Forget();
    return false;
  }

  // Under the lock of the names. The last reference in the process that lets go last deletes the
  // mutex; a thread of this process that still owns it no longer does.
  void DropReference() {
    if (--references_ > 0 || gone_) return;
    if (LockByte(own_opening_.get(), kPresenceByte, F_WRLCK, false)) {
      unlink(path_.c_str());
      const SystemLock lock;
      Forget();
    }
    LockByte(own_opening_.get(), kPresenceByte, F_UNLCK, false);
  }

  // Under the lock of the names and the system lock, for a mutex that this process could not make
  // after all.
  void Withdraw() {
    Forget();
    LockByte(own_opening_.get(), kPresenceByte, F_UNLCK, false);
  }

  // In a child of a fork, which shares the parent's openings and so its locks: from now on this
  // one does nothing, and the child makes its own. Closing its openings here lets the parent's
  // locks go with the parent.
  void LeaveToParent() {
    gone_ = true;
    depth_ = 0;
    owner_ = 0;
    locked_by_ = -1;
    own_opening_.Reset();
    service_opening_.Reset();
  }

  // Runs under the system lock, and so never waits for another process.
  bool TryAcquire(DWORD thread_id) override {
    if (gone_) return false;
    if (depth_ > 0) {
      if (owner_ != thread_id) return false;
      ++depth_;
      return true;
    }
    if (locked_by_ < 0) {
      if (!LockOwnership()) {
        service_.Want(std::static_pointer_cast<MutexFile>(shared_from_this()));
        return false;
      }
    }
    char mark = kFree;
    abandoned_ = pread(locked_by_, &mark, 1, 0) == 1 && mark == kOwned;
    Mark(kOwned);
    owner_ = thread_id;
    depth_ = 1;
    NoteMutexTaken(thread_id, *this);
    return true;
  }

  bool TakeAbandonment() override { return std::exchange(abandoned_, false); }

  // Runs under the system lock.
  BOOL Release() {
    const DWORD thread_id = GetCurrentThreadId();
    if (depth_ == 0 || owner_ != thread_id) return Fail(ERROR_NOT_OWNER);
    if (--depth_ > 0) return TRUE;
    Mark(kFree);
    Unlock();
    service_.Forget(this);
    owner_ = 0;
    NoteMutexReleased(thread_id, *this);
    return TRUE;
  }

  // Runs under the system lock. The file stays marked owned, for the next owner to see.
  void Abandon(DWORD thread_id) override {
    if (depth_ == 0 || owner_ != thread_id) return;
    depth_ = 0;
    owner_ = 0;
    Unlock();
    service_.Forget(this);
  }

  // For the service, under the system lock: whether the lock is still to be had from another
  // process.
  bool IsHeldElsewhere() const { return !gone_ && locked_by_ < 0; }

  // For the service, without the system lock: waits until no other process holds the lock.
  bool AwaitRelease() const {
    return LockByte(service_opening_.get(), kOwnershipByte, F_WRLCK, true);
  }

  // For the service, under the system lock: the lock that it waited for is this process's now,
  // for a waiting thread to take; if none does, it goes back. A thread of this process may have
  // taken it, or taken and let it go, since the wait ended: the lock is held by the opening, not by
  // the thread that asked for it, and so is looked at again.
  void TakeServiceLock() {
    if (locked_by_ < 0) LockOwnership();
  }
  void UnlockUnlessOwned() {
    if (depth_ == 0) Unlock();
  }

 private:
  // Under the system lock: the mutex has been deleted, or is no longer reachable from here.
  void Forget() {
    if (depth_ > 0) NoteMutexReleased(owner_, *this);
    depth_ = 0;
    owner_ = 0;
    Unlock();
    gone_ = true;
  }

  void Mark(char mark) const {
    const int file = locked_by_ >= 0 ? locked_by_ : own_opening_.get();
    [[maybe_unused]] const auto written = pwrite(file, &mark, 1, 0);
  }

  // Under the system lock. Every thread of this process, and its service, takes the lock through
  // one opening, so that none is ever kept from it by another's: the lock is the opening's. The
  // service's wait for it thus ends at once while a thread of this process holds it, which is why
  // the service looks at whether another process does before it waits.
  bool LockOwnership() {
    if (!LockByte(service_opening_.get(), kOwnershipByte, F_WRLCK, false)) return false;
    locked_by_ = service_opening_.get();
    return true;
  }

  void Unlock() {
    if (locked_by_ >= 0) LockByte(locked_by_, kOwnershipByte, F_UNLCK, false);
    locked_by_ = -1;
  }

  const std::filesystem::path path_;
  Descriptor own_opening_;
  Descriptor service_opening_;
  MutexService& service_;

  int references_ = 0;  // Handles and waits of this process; under the lock of the names.
  bool gone_ = false;

  int locked_by_ = -1;  // The opening whose lock makes this process the owner's, if any.
  bool abandoned_ = false;
  DWORD owner_ = 0;
  int depth_ = 0;
};

void MutexService::ServeOnce() {
  std::shared_ptr<MutexFile> file;
  {
    SystemLock lock;
    lock.WaitUntil(kNever, [this] { return wanted_ != nullptr; });
    file = std::exchange(wanted_, nullptr);
    // A release may have spent the wish between the look at it and this thread's turn.
    if (!file) return;
    // If a thread of this process has taken the lock since the wish was noted, its release wakes
    // the waiters, who note a new wish if another process is first again. Waiting now for the
    // lock on the service's opening, which may itself hold it, would return at once and hand
    // over a lock that the release is about to drop.
    if (!file->IsHeldElsewhere()) return;
    NoteOutsideWaitBegins(lock);
  }
  const bool locked = file->AwaitRelease();
  {
    const SystemLock hand_over;  // Giving it up lets a waiting thread take the mutex.
    NoteOutsideWaitEnds(hand_over);
    if (!locked) return;
    file->TakeServiceLock();
  }
  const SystemLock lock;
  file->UnlockUnlessOwned();  // Nobody waits any longer.
}

// What a handle to a named mutex reaches, and what a wait for it holds.
class MutexHandle final : public NamedMutex {
 public:
  // Under the lock of the names.
  explicit MutexHandle(std::shared_ptr<MutexFile> file) : file_(std::move(file)) {
    file_->AddReference();
  }
  ~MutexHandle() override {
    const auto names = LockMutexNames();
    file_->DropReference();
  }
  MutexHandle(const MutexHandle&) = delete;
  MutexHandle& operator=(const MutexHandle&) = delete;

  bool TryAcquire(DWORD thread_id) override { return file_->TryAcquire(thread_id); }
  bool TakeAbandonment() override { return file_->TakeAbandonment(); }
  BOOL Release() override { return file_->Release(); }

 private:
  const std::shared_ptr<MutexFile> file_;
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
    for (const auto& [name, file] : files) {
      if (const auto known = file.lock()) known->LeaveToParent();
    }
    files.clear();
    services.clear();
  }

  std::mutex lock;  // Not the system lock, under which no thread may be started.
  std::map<std::u16string, MutexService*> services;  // Each is made once and never destroyed.
  std::map<std::u16string, std::weak_ptr<MutexFile>> files;
};

// Opens the file of the name, or makes it; `made` tells which. Under the lock of the names.
std::shared_ptr<MutexFile> OpenFile(std::u16string_view name, MutexService& service, bool& made) {
  const auto path = MutexPath(name);
  std::error_code already_there;
  create_directories(path.parent_path(), already_there);
  for (;;) {
    Descriptor own_opening(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!own_opening) return Fail<std::nullptr_t>(ERROR_ACCESS_DENIED);
    // Whoever makes or deletes the mutex holds the presence byte for itself until it is done.
    made = LockByte(own_opening.get(), kPresenceByte, F_WRLCK, false);
    if (!made && !LockByte(own_opening.get(), kPresenceByte, F_RDLCK, true)) {
      return Fail<std::nullptr_t>(ERROR_ACCESS_DENIED);
    }
    if (IsRemoved(own_opening.get())) continue;  // Deleted meanwhile: the name is free again.
    Descriptor service_opening = Reopen(own_opening);
    if (!service_opening) return Fail<std::nullptr_t>(ERROR_ACCESS_DENIED);
    return std::make_shared<MutexFile>(path, std::move(own_opening), std::move(service_opening),
                                       service);
  }
}

}  // namespace

std::unique_lock<std::mutex> LockMutexNames() {
  return std::unique_lock(Forever<NamedMutexes>().lock);
}

bool IsNameOfAMutex(const std::u16string& name, const std::unique_lock<std::mutex>&) {
  const auto& files = Forever<NamedMutexes>().files;
  const auto found = files.find(name);
  if (found == files.end()) return false;
  const auto file = found->second.lock();
  return file && file->IsNamed();
}

std::pair<std::shared_ptr<NamedMutex>, bool> OpenNamedMutex(std::u16string_view name, bool owned) {
  const std::u16string key(name);
  auto& named = Forever<NamedMutexes>();
  const auto names = LockMutexNames();
  {
    const SystemLock system_lock;
    if (IsNameOfAnEvent(key)) return {Fail<std::nullptr_t>(ERROR_INVALID_HANDLE), false};
  }
  if (const auto known = named.files[key].lock(); known && known->Rejoin()) {
    return {std::make_shared<MutexHandle>(known), true};
  }

  MutexService*& service = named.services[key];
  if (!service) service = new MutexService;
  bool made = false;
  const auto file = OpenFile(name, *service, made);
  if (!file) return {nullptr, false};
  if (made) {
    const SystemLock system_lock;  // Another thread of this process may be letting the mutex go.
    file->Reset();
    // No process owns a mutex that has just been made, unless the host's locks fail.
    if (owned && !file->TryAcquire(GetCurrentThreadId())) {
      file->Withdraw();
      return {Fail<std::nullptr_t>(ERROR_ACCESS_DENIED), false};
    }
  }
  file->Share();
  named.files[key] = file;
  return {std::make_shared<MutexHandle>(file), !made};
}

}  // namespace wince
