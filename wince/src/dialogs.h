// What dialogs and controls add to a window.
#pragma once

#include <windows.h>

#include <cstddef>

namespace wince {

struct DialogState {
  DLGPROC procedure = nullptr;  // Of a dialog.
  bool checked = false;         // Of a button.

  // Of an edit control.
  std::size_t selection_start = 0;
  std::size_t selection_end = 0;
  std::size_t text_limit = 30'000;
};

// The procedures of the system's own window classes.
LRESULT DialogClassProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT ButtonClassProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT EditClassProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace wince
