#include "wince/src/scheduler.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "wince/control/clock.h"
#include "wince/src/forever.h"

namespace wince {
namespace {

using RealClock = std::chrono::steady_clock;

constexpr Time kVirtualStart = std::chrono::seconds(1000);

struct Waiter {
  DWORD thread_id;
  Time deadline;
  const SystemLock::Condition& condition;
  std::condition_variable wake_up{};
  bool released = false;
  bool satisfied = false;
};

struct Scheduler {
  // A child of a fork has only the thread that forked, which is not waiting; the lock is taken
  // across the fork, so that no other thread holds it in the child.
  Scheduler() {
    pthread_atfork([] { Forever<Scheduler>().mutex.lock(); },
                   [] { Forever<Scheduler>().mutex.unlock(); },
                   [] {
                     auto& child = Forever<Scheduler>();
                     child.waiters.clear();
                     child.running_threads = 1;
                     child.outside_waits = 0;
                     child.mutex.unlock();
                   });
  }

  void Release(Waiter& waiter) {
    std::erase(waiters, &waiter);
    waiter.released = true;
    ++running_threads;
    waiter.wake_up.notify_one();
  }

  void ReleaseSatisfiedWaiters() {
    for (std::size_t i = 0; i < waiters.size();) {
      Waiter& waiter = *waiters[i];
      waiter.satisfied = waiter.condition();
      if (waiter.satisfied) {
        Release(waiter);
      } else {
        ++i;
      }
    }
  }

  void AdvanceVirtualClock() {
    Waiter& next = **std::ranges::min_element(waiters, {}, &Waiter::deadline);
    if (next.deadline == kNever) {
      if (outside_waits > 0) return;
      ReportDeadlock();
    }
    virtual_now = std::max(virtual_now.load(), next.deadline);
    Release(next);
  }

  [[noreturn]] void ReportDeadlock() const {
    std::fputs("wince: deadlock: these threads all wait without a time limit:", stderr);
    for (const Waiter* waiter : waiters) std::fprintf(stderr, " %u", waiter->thread_id);
    std::fputs("\n", stderr);
    std::abort();
  }

  // What must happen before the lock is given up.
  void Reschedule() {
    ReleaseSatisfiedWaiters();
    if (is_virtual && running_threads == 0 && !waiters.empty()) AdvanceVirtualClock();
  }

  std::mutex mutex;
  std::vector<Waiter*> waiters;  // In the order in which they began to wait.
  std::atomic<int> running_threads = 0;
  int outside_waits = 0;
  std::atomic<bool> is_virtual = false;
  std::atomic<Time> virtual_now = kVirtualStart;
};

}  // namespace

Time Now() {
  const auto& scheduler = Forever<Scheduler>();
  if (scheduler.is_virtual) return scheduler.virtual_now;
  return std::chrono::duration_cast<Time>(RealClock::now().time_since_epoch());
}

Time DeadlineAfter(DWORD milliseconds) {
  return milliseconds == INFINITE ? kNever : Now() + std::chrono::milliseconds(milliseconds);
}

SystemLock::SystemLock() : lock_(Forever<Scheduler>().mutex) {}

SystemLock::~SystemLock() { Forever<Scheduler>().Reschedule(); }

bool SystemLock::WaitUntil(Time deadline, const Condition& condition) {
  return condition() || (deadline > Now() && YieldUntil(deadline, condition));
}

bool SystemLock::YieldUntil(Time deadline, const Condition& condition) {
  auto& scheduler = Forever<Scheduler>();
  Waiter waiter{.thread_id = GetCurrentThreadId(), .deadline = deadline, .condition = condition};
  scheduler.waiters.push_back(&waiter);
  --scheduler.running_threads;
  scheduler.Reschedule();

  const auto released = [&waiter] { return waiter.released; };
  if (scheduler.is_virtual || deadline == kNever) {
    waiter.wake_up.wait(lock_, released);
  } else if (!waiter.wake_up.wait_until(lock_, RealClock::time_point(deadline), released)) {
    scheduler.Release(waiter);
  }
  return waiter.satisfied;
}

void NoteThreadStarted() { ++Forever<Scheduler>().running_threads; }

void NoteThreadEnded(const SystemLock&) { --Forever<Scheduler>().running_threads; }

void NoteOutsideWaitBegins(const SystemLock&) {
  auto& scheduler = Forever<Scheduler>();
  ++scheduler.outside_waits;
  --scheduler.running_threads;
}

void NoteOutsideWaitEnds(const SystemLock&) {
  auto& scheduler = Forever<Scheduler>();
  --scheduler.outside_waits;
  ++scheduler.running_threads;
}

void control::UseVirtualClock() {
  GetCurrentThreadId();  // Makes the calling thread known.
  Forever<Scheduler>().is_virtual = true;
}

}  // namespace wince

using namespace wince;

void Sleep(DWORD milliseconds) {
  SystemLock().YieldUntil(DeadlineAfter(milliseconds), [] { return false; });
  if (milliseconds == 0) std::this_thread::yield();
}

DWORD GetTickCount() {
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(Now()).count());
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  count->QuadPart = Now().count();
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* counts_per_second) {
  counts_per_second->QuadPart = Time::period::den;
  return TRUE;
}
