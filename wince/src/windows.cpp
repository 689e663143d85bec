// Window classes and the life of a window.

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "wince/src/desktop.h"
#include "wince/src/forever.h"
#include "wince/src/handles.h"
#include "wince/src/text.h"

namespace wince {
namespace {

// Under the system lock.
struct WindowClasses {
  // The built-in classes are there from the start, so windows of them need no registration. Lookup
  // ignores case: "BUTTON" finds "button".
  std::map<std::u16string, WNDPROC, LessIgnoringCase> procedures = {
      {u"button", ButtonClassProcedure},
      {u"Dialog", DialogClassProcedure},
      {u"edit", EditClassProcedure},
      {u"static", DefWindowProcW}};
  ATOM last_atom = 0;
};

// Marks a window of this thread as on its way out; false if it is not this call's to destroy.
bool BeginDestruction(HWND handle) {
  // Only the thread that owns the window may destroy it. The exchange lets just the first call
  // through, so a DestroyWindow from within the window's own WM_DESTROY returns false instead of
  // recursing.
  const SystemLock lock;
  Window* window = DesktopUnder(lock).FindWindow(handle);
  if (!window) return false;
  if (window->thread_id != GetCurrentThreadId()) return Fail<bool>(ERROR_ACCESS_DENIED);
  return !std::exchange(window->being_destroyed, true);
}

// Gives a copy of the handles, so that the caller can destroy the children without the lock and
// while the table of windows shrinks.
std::vector<HWND> ChildrenOf(HWND parent) {
  const SystemLock lock;
  std::vector<HWND> children;
  for (const auto& [handle, window] : DesktopUnder(lock).windows) {
    if (window.parent == parent) children.push_back(handle);
  }
  return children;
}

}  // namespace
}  // namespace wince

using namespace wince;

ATOM RegisterClassW(const WNDCLASSW* window_class) {
  if (!window_class || !window_class->lpszClassName || !window_class->lpfnWndProc) {
    return Fail<ATOM>(ERROR_INVALID_PARAMETER);
  }
  const SystemLock lock;
  auto& classes = Forever<WindowClasses>();
  // emplace leaves an existing entry alone, so a second registration of a name, in whatever case,
  // fails and the first procedure stays.
  if (!classes.procedures.emplace(window_class->lpszClassName, window_class->lpfnWndProc).second) {
    return Fail<ATOM>(ERROR_CLASS_ALREADY_EXISTS);
  }
  constexpr ATOM kFirstAtom = 0xC000;
  // The counter is raised before use, so the first class registered gets 0xC001.
  return kFirstAtom | ++classes.last_atom;
}

// A class stays registered while a window of it exists; the whole table is searched under the same
// lock as the removal, so no window can be created in between.
BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE) {
  const SystemLock lock;
  for (const auto& [handle, window] : DesktopUnder(lock).windows) {
    if (EqualIgnoringCase(window.class_name, ViewOf(class_name))) {
      return Fail(ERROR_CLASS_HAS_WINDOWS);
    }
  }
  const bool known = Forever<WindowClasses>().procedures.erase(std::u16string(ViewOf(class_name)));
  return known ? TRUE : Fail(ERROR_CLASS_DOES_NOT_EXIST);
}

// The window is entered in the table before WM_CREATE is sent, so its procedure can already use
// the handle during that message. The result is null if the class is unknown or if the window did
// not outlive its creation.
HWND CreateWindowExW(DWORD extended_style, LPCWSTR class_name, LPCWSTR title, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID parameter) {
  if (MustFail(__func__)) return nullptr;

  const auto handle = static_cast<HWND>(NewHandleValue());
  {
    // This scope ends before WM_CREATE is sent, so the program's procedure does not run under the
    // lock taken here.
    const SystemLock lock;
    const auto& procedures = Forever<WindowClasses>().procedures;
    const auto window_class = procedures.find(ViewOf(class_name));
    if (window_class == procedures.end()) return Fail<HWND>(ERROR_CLASS_DOES_NOT_EXIST);
    // The window keeps its own copy of the class's procedure, which SetWindowLongPtrW can replace
    // for this window alone. Position and size become edges: x 10 and width 100 give a right edge
    // of 110.
    DesktopUnder(lock).windows[handle] = {.class_name = window_class->first,
                                          .text = std::u16string(ViewOf(title)),
                                          .procedure = window_class->second,
                                          .thread_id = GetCurrentThreadId(),
                                          .parent = parent,
                                          .menu = menu,
                                          .style = style,
                                          .rectangle = {x, y, x + width, y + height}};
  }

  CREATESTRUCTW creation{.lpCreateParams = parameter,
                         .hInstance = instance,
                         .hMenu = menu,
                         .hwndParent = parent,
                         .cy = height,
                         .cx = width,
                         .y = y,
                         .x = x,
                         .style = static_cast<LONG>(style),
                         .lpszName = title,
                         .lpszClass = class_name,
                         .dwExStyle = extended_style};
  // An answer of -1 refuses the creation; the window then goes the usual way, WM_DESTROY included.
  if (SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&creation)) == -1) {
    DestroyWindow(handle);
  }
  // The procedure may also have destroyed the window itself during WM_CREATE, so the table is
  // asked rather than the answer trusted.
  return IsWindow(handle) ? handle : nullptr;
}

// The window hears of its end before its children do, and its entry goes last, so handlers can
// still look it up by handle meanwhile. The children are listed only after WM_DESTROY has been
// handled, so those that the handler destroyed are not among them.
BOOL DestroyWindow(HWND window) {
  if (!BeginDestruction(window)) return FALSE;
  SendMessageW(window, WM_DESTROY, 0, 0);
  std::ranges::for_each(ChildrenOf(window), DestroyWindow);
  // The temporary lock lasts until the end of this statement, so it covers the removal.
  DesktopUnder(SystemLock()).ForgetWindow(window);
  return TRUE;
}

BOOL IsWindow(HWND window) { return DesktopUnder(SystemLock()).windows.contains(window); }

// A null class name or title matches any window, and child windows are passed over. The search
// does not stop at a match, so the last one in the table's order is returned.
HWND FindWindowW(LPCWSTR class_name, LPCWSTR title) {
  const SystemLock lock;
  HWND newest = nullptr;
  for (const auto& [handle, window] : DesktopUnder(lock).windows) {
    if (!(window.style & WS_CHILD) &&
        (!class_name || EqualIgnoringCase(window.class_name, class_name)) &&
        (!title || EqualIgnoringCase(window.text, title))) {
      newest = handle;
    }
  }
  return newest;
}

LONG_PTR GetWindowLongPtrW(HWND handle, int index) {
  const SystemLock lock;
  const Window* window = DesktopUnder(lock).FindWindow(handle);
  if (!window) return 0;
  switch (index) {
    case GWLP_USERDATA:
      return window->user_data;
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(window->procedure);
    default:
      return Fail<LONG_PTR>(ERROR_INVALID_PARAMETER);
  }
}

// Returns the value that was replaced, so a program that puts in its own procedure can keep the
// former one to call or restore.
LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value) {
  const SystemLock lock;
  Window* window = DesktopUnder(lock).FindWindow(handle);
  if (!window) return 0;
  switch (index) {
    case GWLP_USERDATA:
      return std::exchange(window->user_data, value);
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(
          std::exchange(window->procedure, reinterpret_cast<WNDPROC>(value)));
    default:
      return Fail<LONG_PTR>(ERROR_INVALID_PARAMETER);
  }
}

// The 0 given for other messages also lets WM_CREATE succeed, as only -1 refuses it.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) DestroyWindow(window);
  return 0;
}
