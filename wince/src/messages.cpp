// Posting, sending and fetching messages, and the timers that arrive as messages.

#include <windows.h>

#include <algorithm>
#include <utility>

#include "wince/src/desktop.h"
#include "wince/src/handles.h"

namespace wince {
namespace {

MSG NewMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return {window, message, wparam, lparam, GetTickCount(), {}};
}

MessageQueue& OwnQueue(const SystemLock& lock) {
  return DesktopUnder(lock).queues[GetCurrentThreadId()];
}

// An unset window passes every target, and 0 for both bounds passes every message; otherwise both
// bounds are included. A thread's timer has a null window, so a filter that names a window keeps
// it out.
struct Filter {
  bool Passes(HWND target, UINT message) const {
    return (!window || window == target) &&
           ((first == 0 && last == 0) || (first <= message && message <= last));
  }

  HWND window = nullptr;
  UINT first = 0;
  UINT last = 0;
};

// The result points into the desktop's own timers, so it may be used only while the system lock is
// held.
Timer* FindTimer(Desktop& desktop, HWND window, UINT_PTR id) {
  const auto found = std::ranges::find_if(
      desktop.timers, [=](const Timer& timer) { return timer.window == window && timer.id == id; });
  return found == desktop.timers.end() ? nullptr : &*found;
}

// The thread's timer that is due first among those that pass the filter.
Timer* NextTimer(Desktop& desktop, DWORD thread_id, const Filter& filter) {
  Timer* next = nullptr;
  for (Timer& timer : desktop.timers) {
    // Of timers due at the same moment, the earlier in the list wins.
    if (timer.thread_id == thread_id && filter.Passes(timer.window, WM_TIMER) &&
        (!next || timer.due < next->due)) {
      next = &timer;
    }
  }
  return next;
}

// Callers have given up the system lock by now, as the procedure may itself send, post or wait.
LRESULT CallProcedure(const MSG& message) {
  const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(message.hwnd, GWLP_WNDPROC));
  return procedure ? procedure(message.hwnd, message.message, message.wParam, message.lParam) : 0;
}

// Moves the oldest sent message to the end of `being_answered` under one hold of the lock. Answers
// can nest, when a procedure sends or peeks, so the last entry is the innermost.
std::optional<MSG> BeginAnswer() {
  const SystemLock lock;
  MessageQueue& queue = OwnQueue(lock);
  if (queue.sent.empty()) return std::nullopt;
  queue.being_answered.push_back(std::move(queue.sent.front()));
  queue.sent.pop_front();
  return queue.being_answered.back()->message;
}

// Only the queue holds a message while its procedure runs, for the thread may end there.
void AnswerSentMessages() {
  while (const auto message = BeginAnswer()) {
    const LRESULT result = CallProcedure(*message);
    const SystemLock lock;
    auto& answering = OwnQueue(lock).being_answered;
    // Nested answers have removed their own entries by now, so the last one is this message again.
    const auto sent = std::move(answering.back());
    answering.pop_back();
    // A result that ReplyMessage gave during the call stands, and the procedure's own is dropped.
    if (!sent->result) sent->result = result;
  }
}

// Answers what other threads send here while it waits; otherwise two threads that send to each
// other would wait forever.
LRESULT AwaitResult(const SentMessage& sent) {
  for (;;) {
    {
      SystemLock lock;
      const MessageQueue& queue = OwnQueue(lock);
      lock.WaitUntil(kNever, [&] { return sent.result || !queue.sent.empty(); });
      if (sent.result) return *sent.result;
    }
    AnswerSentMessages();
  }
}

// Never waits. Posted messages go before a quit request, and that before timers. Without `remove`
// everything stays as it was, so the next call finds the same message.
std::optional<MSG> Fetch(const Filter& filter, bool remove) {
  const SystemLock lock;
  MessageQueue& queue = OwnQueue(lock);

  const auto posted = std::ranges::find_if(
      queue.posted, [&](const MSG& queued) { return filter.Passes(queued.hwnd, queued.message); });
  if (posted != queue.posted.end()) {
    // Copied first, because erasing ends the life of what `posted` points to.
    const MSG message = *posted;
    if (remove) queue.posted.erase(posted);
    return message;
  }

  // A quit request passes every filter.
  if (queue.quit_code) {
    const MSG message = NewMessage(nullptr, WM_QUIT, *queue.quit_code, 0);
    if (remove) queue.quit_code.reset();
    return message;
  }

  // Timer messages are never queued but made here. On removal the due time moves past now in whole
  // periods: due at 100 with period 30, fetched at 175, it is next due at 190.
  Timer* timer = NextTimer(DesktopUnder(lock), GetCurrentThreadId(), filter);
  const Time now = Now();
  if (!timer || timer->due > now) return std::nullopt;
  // Periods that went by unnoticed make one message, not many.
  if (remove) timer->due += ((now - timer->due) / timer->period + 1) * timer->period;
  return NewMessage(timer->window, WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->procedure));
}

// Waits for one of the objects or for a message of the kinds in `wake_mask` that passes the filter.
// Gives the object's index, `input_index` for a message, or nothing at the deadline.
std::optional<DWORD> WaitForInput(const WaitList& objects, DWORD input_index, Time deadline,
                                  DWORD wake_mask, const Filter& filter) {
  SystemLock lock;
  const DWORD thread_id = GetCurrentThreadId();
  const MessageQueue& queue = OwnQueue(lock);
  const auto next_timer_due = [&] {
    const Timer* timer = NextTimer(DesktopUnder(lock), thread_id, filter);
    // Without QS_TIMER no timer ends the wait.
    return timer && (wake_mask & QS_TIMER) ? timer->due : kNever;
  };
  const auto has_posted = [&] {
    return queue.quit_code || std::ranges::any_of(queue.posted, [&](const MSG& queued) {
             return filter.Passes(queued.hwnd, queued.message);
           });
  };

  // Another thread may set or kill a timer during the wait. The wait ends when the earliest due
  // time changes, and the next round takes the new one.
  for (;;) {
    const Time timer_due = next_timer_due();
    std::optional<DWORD> index;
    lock.WaitUntil(std::min(deadline, timer_due), [&] {
      // The objects are tried before the messages, and the index is kept, since a successful try
      // may have taken the object, as it does a mutex.
      index = objects.TryAcquire();
      if (!index && (((wake_mask & QS_SENDMESSAGE) && !queue.sent.empty()) ||
                     ((wake_mask & QS_POSTMESSAGE) && has_posted()))) {
        index = input_index;
      }
      return index || next_timer_due() != timer_due;
    });
    if (index) return index;
    // Looked at before the deadline: if both have come, the answer is input, not a timeout.
    if (next_timer_due() <= Now()) return input_index;
    if (deadline <= Now()) return std::nullopt;
  }
}

}  // namespace
}  // namespace wince

using namespace wince;

BOOL PostMessageW(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const SystemLock lock;
  Desktop& desktop = DesktopUnder(lock);
  const Window* window = desktop.FindWindow(handle);
  if (!window) return FALSE;
  desktop.queues[window->thread_id].posted.push_back(NewMessage(handle, message, wparam, lparam));
  return TRUE;
}

// Kept as a code beside the queue, so posted messages that pass the filter are still fetched
// first. A second call before the fetch replaces the code.
void PostQuitMessage(int exit_code) {
  const SystemLock lock;
  OwnQueue(lock).quit_code = exit_code;
}

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const MSG record = NewMessage(handle, message, wparam, lparam);
  // Shared with the receiver's queue, so that the record lasts if either thread ends first.
  std::shared_ptr<SentMessage> sent;
  {
    const SystemLock lock;
    Desktop& desktop = DesktopUnder(lock);
    const Window* window = desktop.FindWindow(handle);
    if (!window) return 0;
    // A window of the calling thread has its procedure called directly below, and nothing is
    // queued.
    if (window->thread_id != GetCurrentThreadId()) {
      sent = std::make_shared<SentMessage>(SentMessage{record, std::nullopt});
      desktop.queues[window->thread_id].sent.push_back(sent);
    }
  }
  return sent ? AwaitResult(*sent) : CallProcedure(record);
}

BOOL InSendMessage() {
  const SystemLock lock;
  return std::ranges::any_of(OwnQueue(lock).being_answered,
                             [](const auto& sent) { return !sent->result; });
}

// Answers the innermost message that has no result yet, which lets its sender go on while the
// procedure still runs. With one answer nested in another, a second call replies to the outer one.
BOOL ReplyMessage(LRESULT result) {
  const SystemLock lock;
  const auto& answering = OwnQueue(lock).being_answered;
  const auto innermost = std::find_if(answering.rbegin(), answering.rend(),
                                      [](const auto& sent) { return !sent->result; });
  if (innermost == answering.rend()) return FALSE;
  (*innermost)->result = result;
  return TRUE;
}

BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT removal) {
  // Sent messages are answered whatever the filter and `removal` say.
  AnswerSentMessages();
  const auto fetched = Fetch({window, first, last}, removal & PM_REMOVE);
  if (fetched) *message = *fetched;
  return fetched.has_value();
}

BOOL GetMessageW(MSG* message, HWND window, UINT first, UINT last) {
  while (!PeekMessageW(message, window, first, last, PM_REMOVE)) {
    if (window && !IsWindow(window)) return Fail(ERROR_INVALID_WINDOW_HANDLE, -1);
    // The result is not needed: whatever ended the wait, the loop peeks again, which also answers
    // sent messages.
    WaitForInput(WaitList(), 0, kNever, QS_ALLINPUT, {window, first, last});
  }
  return message->message != WM_QUIT;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* message) {
  if (message->message != WM_TIMER || message->lParam == 0) return CallProcedure(*message);

  // The procedure of a timer that has been killed since may have been unloaded as well.
  TIMERPROC procedure = nullptr;
  {
    const SystemLock lock;
    // The procedure comes from the timer as it is now, not from lParam, so one that SetTimer has
    // replaced since is not called.
    const Timer* timer = FindTimer(DesktopUnder(lock), message->hwnd, message->wParam);
    if (timer) procedure = timer->procedure;
  }
  if (procedure) procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
  return 0;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                  DWORD wake_mask, DWORD flags) {
  // The wait counts input that is already queued, which is what this flag asks for.
  if (flags != MWMO_INPUTAVAILABLE) return Fail(ERROR_INVALID_PARAMETER, WAIT_FAILED);
  const auto objects = WaitList::Of({handles, count});
  if (!objects) return WAIT_FAILED;
  const auto index = WaitForInput(*objects, count, DeadlineAfter(milliseconds), wake_mask, {});
  // With two handles, 0 and 1 name the objects and 2 means input. Sent messages are reported but
  // not answered here.
  return index ? WAIT_OBJECT_0 + *index : WAIT_TIMEOUT;
}

UINT_PTR SetTimer(HWND handle, UINT_PTR id, UINT milliseconds, TIMERPROC procedure) {
  if (MustFail(__func__)) return 0;

  const SystemLock lock;
  Desktop& desktop = DesktopUnder(lock);
  DWORD thread_id = GetCurrentThreadId();
  if (handle) {
    const Window* window = desktop.FindWindow(handle);
    if (!window) return 0;
    // The messages go to the thread of the window, not to the one that sets the timer.
    thread_id = window->thread_id;
  }

  // A timer with the same window and id is set anew in place, not doubled.
  Timer* timer = FindTimer(desktop, handle, id);
  if (!timer) {
    timer = &desktop.timers.emplace_back();
    // The caller's id is not used for a new timer without a window; KillTimer needs the one
    // returned.
    if (!handle) id = reinterpret_cast<UINT_PTR>(NewHandleValue());
  }
  // At least 1 ms, as Fetch divides by the period.
  const Time period = std::chrono::milliseconds(std::max(milliseconds, 1u));
  *timer = {handle, id, thread_id, procedure, period, Now() + period};
  // 0 would mean failure, so a window's timer with id 0 gives 1, though it is kept under 0.
  return id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  const SystemLock lock;
  return std::erase_if(DesktopUnder(lock).timers, [=](const Timer& timer) {
           return timer.window == window && timer.id == id;
         }) > 0;
}
