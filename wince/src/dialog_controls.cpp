// Buttons and edit controls, and the text and visibility that every window has.

#include <windows.h>

#include <algorithm>

#include "wince/src/desktop.h"
#include "wince/src/dialogs.h"
#include "wince/src/text.h"

namespace wince {
namespace {

// Gives the result of `use`, which runs under the system lock, or 0 if there is no such window.
template <typename Use>
auto WithWindow(HWND handle, Use use) {
  const SystemLock lock;
  Window* window = DesktopUnder(lock).FindWindow(handle);
  return window ? use(*window) : decltype(use(*window)){};
}

void Click(HWND handle) {
  constexpr DWORD kButtonKind = 0xF;
  WPARAM id = 0;
  const HWND parent = WithWindow(handle, [&](Window& button) {
    if ((button.style & kButtonKind) == BS_AUTOCHECKBOX) {
      button.dialog.checked = !button.dialog.checked;
    }
    id = reinterpret_cast<WPARAM>(button.menu);
    return button.parent;
  });
  SendMessageW(parent, WM_COMMAND, BN_CLICKED << 16 | id, reinterpret_cast<LPARAM>(handle));
}

void ReplaceSelection(Window& edit, std::u16string_view text) {
  DialogState& state = edit.dialog;
  const auto [start, end] = std::minmax({std::min(state.selection_start, edit.text.size()),
                                         std::min(state.selection_end, edit.text.size())});
  const std::size_t kept = edit.text.size() - (end - start);
  text = text.substr(0, state.text_limit - std::min(kept, state.text_limit));
  edit.text.replace(start, end - start, text);
  state.selection_start = state.selection_end = start + text.size();
}

}  // namespace

LRESULT ButtonClassProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case BM_GETCHECK:
      return WithWindow(window, [](const Window& button) { return button.dialog.checked; });
    case BM_SETCHECK:
      WithWindow(window, [=](Window& button) { return button.dialog.checked = wparam != 0; });
      return 0;
    case BM_CLICK:
      Click(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

LRESULT EditClassProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const bool handled = WithWindow(window, [=](Window& edit) {
    switch (message) {
      case EM_SETSEL:
        edit.dialog.selection_start = wparam;
        edit.dialog.selection_end = lparam;
        return true;
      case EM_REPLACESEL:
        ReplaceSelection(edit, ViewOf(reinterpret_cast<LPCWSTR>(lparam)));
        return true;
      case EM_LIMITTEXT:
        edit.dialog.text_limit = wparam == 0 ? MAXDWORD : wparam;
        return true;
      default:
        return false;
    }
  });
  return handled ? 0 : DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace wince

using namespace wince;

BOOL ShowWindow(HWND handle, int command) {
  return WithWindow(handle, [=](Window& window) {
    const bool was_shown = window.style & WS_VISIBLE;
    window.style = command == SW_HIDE ? window.style & ~WS_VISIBLE : window.style | WS_VISIBLE;
    return was_shown;
  });
}

BOOL IsWindowVisible(HWND handle) {
  const SystemLock lock;
  Desktop& desktop = DesktopUnder(lock);
  for (const Window* window = desktop.FindWindow(handle); window && (window->style & WS_VISIBLE);
       window = desktop.FindWindow(window->parent)) {
    if (!(window->style & WS_CHILD)) return TRUE;
  }
  return FALSE;
}

BOOL SetWindowTextW(HWND handle, LPCWSTR text) {
  return WithWindow(handle, [=](Window& window) {
    window.text = ViewOf(text);
    window.dialog.selection_start = window.dialog.selection_end = 0;
    return true;
  });
}

int GetWindowTextW(HWND handle, LPWSTR buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  const std::size_t length = WithWindow(
      handle, [=](const Window& window) { return window.text.copy(buffer, capacity - 1); });
  buffer[length] = u'\0';
  return length;
}

int GetWindowTextLengthW(HWND handle) {
  return WithWindow(handle, [](const Window& window) { return window.text.size(); });
}
