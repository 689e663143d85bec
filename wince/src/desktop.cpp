#include "wince/src/desktop.h"

#include "wince/src/errors.h"
#include "wince/src/forever.h"

namespace wince {

Window* Desktop::FindWindow(HWND handle) {
  const auto found = windows.find(handle);
  return found == windows.end() ? Fail<Window*>(ERROR_INVALID_WINDOW_HANDLE) : &found->second;
}

void Desktop::ForgetWindow(HWND handle) {
  const auto entry = windows.extract(handle);
  std::erase_if(timers, [handle](const Timer& timer) { return timer.window == handle; });
  std::erase_if(queues[entry.mapped().thread_id].posted,
                [handle](const MSG& message) { return message.hwnd == handle; });
}

void Desktop::ForgetThread(DWORD thread_id) {
  std::erase_if(windows, [=](const auto& entry) { return entry.second.thread_id == thread_id; });
  std::erase_if(timers, [=](const Timer& timer) { return timer.thread_id == thread_id; });
  // The system gives 0 to a sender whose message was waiting, or being answered when the thread
  // ended inside the window's procedure.
  if (const auto entry = queues.extract(thread_id)) {
    for (const auto& sent : entry.mapped().sent) sent->result = 0;
    for (const auto& sent : entry.mapped().being_answered) {
      if (!sent->result) sent->result = 0;
    }
  }
}

Desktop& DesktopUnder(const SystemLock&) { return Forever<Desktop>(); }

}  // namespace wince
