#include "wince/control/cursor.h"

#include <windows.h>

#include <atomic>

#include "wince/src/errors.h"
#include "wince/src/forever.h"
#include "wince/src/journal.h"

namespace wince {
namespace {

using control::Cursor;

// A cursor's handle is its number.
HCURSOR HandleOf(Cursor cursor) { return reinterpret_cast<HCURSOR>(static_cast<UINT_PTR>(cursor)); }

std::atomic<HCURSOR> shown_cursor = nullptr;

}  // namespace

std::vector<Cursor> control::TakeCursors() { return Forever<Journal<Cursor>>().Take(); }

}  // namespace wince

using namespace wince;

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) {
  if (name == IDC_ARROW) return HandleOf(Cursor::kArrow);
  if (name == IDC_WAIT) return HandleOf(Cursor::kWait);
  return Fail<HCURSOR>(ERROR_INVALID_PARAMETER);
}

HCURSOR SetCursor(HCURSOR cursor) {
  Forever<Journal<Cursor>>().Add(static_cast<Cursor>(reinterpret_cast<UINT_PTR>(cursor)));
  return shown_cursor.exchange(cursor);
}
