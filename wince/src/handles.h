// The objects behind handles.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "wince/src/errors.h"

namespace wince {

class Object {
 public:
  virtual ~Object() = default;

  // A handle to the object has been closed. Runs without the system lock.
  virtual void OnClose() {}
};

class Waitable : public Object {
 public:
  // If the object is signalled, takes it for that thread. Runs under the system lock.
  virtual bool TryAcquire(DWORD thread_id) = 0;

  // Whether what TryAcquire has just taken was a mutex that its owner left behind when it ended.
  // Runs under the system lock.
  virtual bool TakeAbandonment() { return false; }
};

// What ReadFile and WriteFile work on. Both give the number of bytes, or nothing with the last
// error set.
class Stream : public Object {
 public:
  virtual std::optional<DWORD> Read(std::span<BYTE> buffer) = 0;
  virtual std::optional<DWORD> Write(std::span<const BYTE> bytes) = 0;
};

// The loads of libraries that FreeLibrary has not yet taken back, which count as open handles.
std::size_t LibraryReferenceCount();

// A handle value that has never been used.
HANDLE NewHandleValue();

HANDLE OpenHandle(std::shared_ptr<Object> object);
std::shared_ptr<Object> FindObject(HANDLE handle);

// The object behind `handle` if it is a T; otherwise null, with the last error set.
template <typename T>
std::shared_ptr<T> Find(HANDLE handle) {
  auto object = std::dynamic_pointer_cast<T>(FindObject(handle));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

// The objects of one wait.
class WaitList {
 public:
  // Nothing, with the last error set, if one of the handles cannot be waited for.
  static std::optional<WaitList> Of(std::span<const HANDLE> handles);

  // Takes the first signalled object and gives its index. Call it under the system lock.
  std::optional<DWORD> TryAcquire() const;

  // Whether the object that TryAcquire took had been abandoned. Call it under the system lock.
  bool TookAbandoned(DWORD index) const { return objects_[index]->TakeAbandonment(); }

 private:
  DWORD thread_id_ = GetCurrentThreadId();
  std::vector<std::shared_ptr<Waitable>> objects_;
};

}  // namespace wince
