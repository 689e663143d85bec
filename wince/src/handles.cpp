#include "wince/src/handles.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "wince/control/process.h"
#include "wince/src/forever.h"
#include "wince/src/scheduler.h"

namespace wince {
namespace {

struct HandleTable {
  std::shared_ptr<Object> Remove(HANDLE handle) {
    const std::lock_guard lock(mutex);
    auto entry = objects.extract(handle);
    return entry ? std::move(entry.mapped()) : nullptr;
  }

  std::mutex mutex;
  std::unordered_map<HANDLE, std::shared_ptr<Object>> objects;
};

}  // namespace

HANDLE NewHandleValue() {
  static std::atomic<UINT_PTR> next = 0x10000;
  return reinterpret_cast<HANDLE>(next++);
}

HANDLE OpenHandle(std::shared_ptr<Object> object) {
  auto& table = Forever<HandleTable>();
  const HANDLE handle = NewHandleValue();
  const std::lock_guard lock(table.mutex);
  table.objects.emplace(handle, std::move(object));
  return handle;
}

std::shared_ptr<Object> FindObject(HANDLE handle) {
  auto& table = Forever<HandleTable>();
  const std::lock_guard lock(table.mutex);
  const auto found = table.objects.find(handle);
  return found == table.objects.end() ? nullptr : found->second;
}

std::optional<WaitList> WaitList::Of(std::span<const HANDLE> handles) {
  WaitList list;
  for (const HANDLE handle : handles) {
    list.objects_.push_back(Find<Waitable>(handle));
    if (!list.objects_.back()) return std::nullopt;
  }
  return list;
}

std::optional<DWORD> WaitList::TryAcquire() const {
  for (DWORD i = 0; i < objects_.size(); ++i) {
    if (objects_[i]->TryAcquire(thread_id_)) return i;
  }
  return std::nullopt;
}

std::size_t control::OpenHandleCount() {
  auto& table = Forever<HandleTable>();
  const std::lock_guard lock(table.mutex);
  return table.objects.size() + LibraryReferenceCount();
}

}  // namespace wince

using namespace wince;

BOOL CloseHandle(HANDLE handle) {
  const auto object = Forever<HandleTable>().Remove(handle);
  if (!object) return Fail(ERROR_INVALID_HANDLE);
  object->OnClose();
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_for_all,
                             DWORD milliseconds) {
  if (MustFail(__func__)) return WAIT_FAILED;
  if (count == 0 || wait_for_all) return Fail(ERROR_INVALID_PARAMETER, WAIT_FAILED);
  const auto list = WaitList::Of({handles, count});
  if (!list) return WAIT_FAILED;

  std::optional<DWORD> index;
  bool abandoned = false;
  SystemLock().WaitUntil(DeadlineAfter(milliseconds), [&] {
    index = list->TryAcquire();
    if (index) abandoned = list->TookAbandoned(*index);
    return index.has_value();
  });
  if (!index) return WAIT_TIMEOUT;
  return (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + *index;
}
