// Message queues within the process. A queue's handle is a manual-reset event that is set while
// the queue holds a record, so that it can be waited for as on the system.

#include "windows/src/message_queues.h"

#include <cecalls.h>

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

#include "windows/src/section.h"

namespace {

struct RecordQueue {
  MSGQUEUEOPTIONS options{};
  std::deque<std::vector<BYTE>> records;
};

Section section;
std::map<HANDLE, RecordQueue> queues;

}  // namespace

bool WriteRecord(HANDLE queue, const void* record, DWORD size) {
  const Section::Lock lock(section);
  const auto found = queues.find(queue);
  if (found == queues.end()) return false;
  RecordQueue& target = found->second;
  const DWORD limit = target.options.dwMaxMessages;
  if ((limit != 0 && target.records.size() >= limit) || size > target.options.cbMaxMessage) {
    return true;
  }
  const BYTE* bytes = static_cast<const BYTE*>(record);
  target.records.emplace_back(bytes, bytes + size);
  SetEvent(queue);
  return true;
}

bool IsMessageQueue(HANDLE queue) {
  const Section::Lock lock(section);
  return queues.contains(queue);
}

extern "C" HANDLE WINAPI CreateMsgQueue(LPCWSTR name, LPMSGQUEUEOPTIONS options) {
  if (!options || options->dwSize != sizeof *options) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Only the system writes to a queue here, so a queue between processes has no use.
  if (name || !options->bReadAccess) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!event) return nullptr;
  const Section::Lock lock(section);
  queues[event].options = *options;
  return event;
}

extern "C" BOOL WINAPI ReadMsgQueue(HANDLE queue, LPVOID buffer, DWORD size, LPDWORD size_read,
                                    DWORD milliseconds, DWORD* flags) {
  if (!buffer || !size_read || !flags) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  {
    const Section::Lock lock(section);
    if (!queues.contains(queue)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  for (;;) {
    if (WaitForSingleObject(queue, milliseconds) != WAIT_OBJECT_0) {
      SetLastError(ERROR_TIMEOUT);
      return FALSE;
    }
    const Section::Lock lock(section);
    const auto found = queues.find(queue);
    if (found == queues.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    auto& records = found->second.records;
    if (records.empty()) continue;  // Another reader took it.
    const std::vector<BYTE>& record = records.front();
    // A record that does not fit stays in the queue.
    if (record.size() > size) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    std::ranges::copy(record, static_cast<BYTE*>(buffer));
    *size_read = static_cast<DWORD>(record.size());
    *flags = 0;
    records.pop_front();
    if (records.empty()) ResetEvent(queue);
    return TRUE;
  }
}

extern "C" BOOL WINAPI CloseMsgQueue(HANDLE queue) {
  const Section::Lock lock(section);
  if (queues.erase(queue) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(queue);
}
