#include <ov410/rfidshell.h>

#include <cstdint>

#include "common/guarded.h"
#include "common/lock.h"
#include "common/shell.h"
#include "utilities/full_screen.h"

using namespace ov410;
using namespace ov410::utilities;

namespace {

constexpr int kDone = 0;
constexpr int kFault = 1;

CriticalSection layout_lock;
ShellLayout recorded_layout;  // Until one is recorded it is empty, and so changes nothing.

// A copy, for moving a window may run its procedure, and no lock may be held then.
ShellLayout RecordedLayout() {
  const Lock lock(layout_lock);
  return recorded_layout;
}

}  // namespace

int InitFullScreen() {
  return Guarded(kFault, [] {
    const ShellLayout layout = ShellLayout::RecordAndWiden();
    const Lock lock(layout_lock);
    recorded_layout = layout;
    return kDone;
  });
}

int DoFullScreen(BOOL full) {
  return Guarded(kFault, [&] {
    if (static_cast<std::uint8_t>(full) != 0) {
      RecordedLayout().EnterFullScreen();
    } else {
      RecordedLayout().Restore();
    }
    return kDone;
  });
}

BOOL ShExecuteEx(const WCHAR* verb, const WCHAR* file) {
  return Guarded(FALSE, [&] { return OpenWithShell(verb, file, ShowCommand::kMaximized); });
}
