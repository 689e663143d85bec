#include <map>
#include <utility>

#include "wince/control/clock.h"
#include "wince/src/forever.h"
#include "wince/src/scheduler.h"
#include "wince/src/threads.h"

namespace wince {
namespace {

class DelayedActions {
 public:
  DelayedActions() {
    StartServiceThread([this] {
      for (;;) TakeNext()();
    });
  }

  void Add(DWORD milliseconds, std::function<void()> action) {
    const SystemLock lock;
    actions_.emplace(DeadlineAfter(milliseconds), std::move(action));
  }

 private:
  Time NextDue() const { return actions_.empty() ? kNever : actions_.begin()->first; }

  std::function<void()> TakeNext() {
    SystemLock lock;
    Time due;
    do {
      due = NextDue();
    } while (lock.YieldUntil(due, [&] { return NextDue() < due; }));
    return std::move(actions_.extract(actions_.begin()).mapped());
  }

  std::multimap<Time, std::function<void()>> actions_;
};

}  // namespace

void control::After(DWORD milliseconds, std::function<void()> action) {
  Forever<DelayedActions>().Add(milliseconds, std::move(action));
}

}  // namespace wince
