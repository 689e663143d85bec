// Message queues, and the power manager that writes to them.

#include <msgqueue.h>
#include <pm.h>

#include <algorithm>
#include <deque>
#include <set>

#include "wince/control/power.h"
#include "wince/src/forever.h"
#include "wince/src/handles.h"
#include "wince/src/scheduler.h"

namespace wince {
namespace {

// Programs exchange these structures with the system as raw memory, so their layout must stay
// exact.
static_assert(sizeof(MSGQUEUEOPTIONS) == 20 && sizeof(POWER_BROADCAST) == 16);

// Under the system lock.
struct RecordQueue final : Waitable {
  explicit RecordQueue(const MSGQUEUEOPTIONS& chosen) : options(chosen) {}

  // A wait on the queue takes nothing from it: it keeps succeeding until ReadMsgQueue has removed
  // the last message.
  bool TryAcquire(DWORD) override { return !messages.empty(); }

  // The system does not wait for room: a message that the queue cannot take is lost.
  void Write(std::span<const BYTE> message) {
    // A dwMaxMessages of 0 means no limit. With a limit of 2, a third unread message is dropped
    // and the two older ones stay.
    const bool full = options.dwMaxMessages != 0 && messages.size() >= options.dwMaxMessages;
    if (full || message.size() > options.cbMaxMessage) return;
    messages.emplace_back(message.begin(), message.end());
  }

  const MSGQUEUEOPTIONS options;
  std::deque<std::vector<BYTE>> messages;
};

struct PowerRequest final : Object {
  void OnClose() override;

  // Shared, so that a broadcast can still write to the queue after the program has closed the
  // queue's own handle.
  std::shared_ptr<RecordQueue> queue;
  DWORD kinds = 0;
};

// Under the system lock.
struct PowerRequests : std::set<const PowerRequest*> {};

void PowerRequest::OnClose() {
  const SystemLock lock;
  // The set holds plain pointers, so a request must leave it before it is destroyed.
  Forever<PowerRequests>().erase(this);
}

}  // namespace

void control::BroadcastPower(DWORD kind) {
  POWER_BROADCAST broadcast{};
  broadcast.Message = kind;
  const SystemLock lock;
  for (const PowerRequest* request : Forever<PowerRequests>()) {
    // `kinds` is a set of bits, so one request can ask for several kinds of broadcast.
    if (!(request->kinds & kind)) continue;
    request->queue->Write({reinterpret_cast<const BYTE*>(&broadcast), sizeof broadcast});
  }
}

}  // namespace wince

using namespace wince;

HANDLE CreateMsgQueue(LPCWSTR name, LPMSGQUEUEOPTIONS options) {
  if (MustFail(__func__)) return nullptr;
  if (!options || options->dwSize != sizeof *options) return Fail<HANDLE>(ERROR_INVALID_PARAMETER);
  // Only unnamed queues for reading are offered; here it is the system that writes.
  if (name || !options->bReadAccess) return Fail<HANDLE>(ERROR_NOT_SUPPORTED);
  return OpenHandle(std::make_shared<RecordQueue>(*options));
}

// The lookup comes first so that a handle to some other kind of object is not closed.
BOOL CloseMsgQueue(HANDLE queue) { return Find<RecordQueue>(queue) && CloseHandle(queue); }

BOOL ReadMsgQueue(HANDLE handle, LPVOID buffer, DWORD size, LPDWORD size_read, DWORD milliseconds,
                  LPDWORD flags) {
  const auto queue = MustFail(__func__) ? nullptr : Find<RecordQueue>(handle);
  if (!queue) return FALSE;
  if (!buffer || !size_read || !flags) return Fail(ERROR_INVALID_PARAMETER);

  // Stands if the wait ends without a message; otherwise the predicate replaces it.
  DWORD error = ERROR_TIMEOUT;
  SystemLock().WaitUntil(DeadlineAfter(milliseconds), [&] {
    if (queue->messages.empty()) return false;
    const std::vector<BYTE>& message = queue->messages.front();
    // A message that does not fit stays at the front: a 16-byte broadcast read into 8 bytes fails,
    // and a second call with a larger buffer still gets it.
    error = message.size() > size ? ERROR_INSUFFICIENT_BUFFER : ERROR_SUCCESS;
    if (error) return true;
    std::ranges::copy(message, static_cast<BYTE*>(buffer));
    *size_read = message.size();
    *flags = 0;
    queue->messages.pop_front();
    return true;
  });
  return error ? Fail(error) : TRUE;
}

HANDLE RequestPowerNotifications(HANDLE queue, DWORD kinds) {
  const auto request = std::make_shared<PowerRequest>();
  request->queue = MustFail(__func__) ? nullptr : Find<RecordQueue>(queue);
  request->kinds = kinds;
  if (!request->queue) return nullptr;
  // Held over both steps, so no broadcast comes between the registration and the handle that keeps
  // the request alive.
  const SystemLock lock;
  Forever<PowerRequests>().insert(request.get());
  return OpenHandle(request);
}

DWORD StopPowerNotifications(HANDLE request) {
  // The result is an error code, not a BOOL: zero is success.
  if (!Find<PowerRequest>(request) || !CloseHandle(request)) return GetLastError();
  return ERROR_SUCCESS;
}
