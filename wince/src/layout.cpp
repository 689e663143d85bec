// The rectangles of windows, and the work area.

#include <windows.h>

#include "wince/src/desktop.h"
#include "wince/src/errors.h"

namespace {

// Left, top, right, bottom: 240 wide and 294 high until SPI_SETWORKAREA replaces it.
RECT work_area = {0, 0, 240, 294};  // Under the system lock.

}  // namespace

using namespace wince;

BOOL GetWindowRect(HWND handle, RECT* rectangle) {
  if (MustFail(__func__)) return FALSE;
  if (!rectangle) return Fail(ERROR_INVALID_PARAMETER);
  const SystemLock lock;
  const Window* window = DesktopUnder(lock).FindWindow(handle);
  // The caller's rectangle is left as it was if the handle names no window.
  if (window) *rectangle = window->rectangle;
  return window != nullptr;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL) {
  const SystemLock lock;
  Window* window = DesktopUnder(lock).FindWindow(handle);
  // Stored as edges, not as a size: x = 10 with a width of 100 gives a right edge of 110.
  if (window) window->rectangle = {x, y, x + width, y + height};
  return window != nullptr;
}

BOOL SystemParametersInfoW(UINT action, UINT, LPVOID value, UINT) {
  if (MustFail(__func__)) return FALSE;
  if (!value) return Fail(ERROR_INVALID_PARAMETER);
  const SystemLock lock;
  switch (action) {
    case SPI_GETWORKAREA:
      *static_cast<RECT*>(value) = work_area;
      return TRUE;
    case SPI_SETWORKAREA:
      // Taken as given, for later SPI_GETWORKAREA calls to return; no window is moved to fit it.
      work_area = *static_cast<const RECT*>(value);
      return TRUE;
    default:
      return Fail(ERROR_NOT_SUPPORTED);
  }
}
