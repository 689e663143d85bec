// What was typed and pasted.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wince::control {

struct KeyEvent {
  BYTE key = 0;
  BYTE scan_code = 0;
  DWORD flags = 0;

  bool operator==(const KeyEvent&) const = default;
};

// The synthesized keystrokes since the last time this was asked, oldest first.
std::vector<KeyEvent> TakeKeyEvents();

// Empty if the clipboard is.
std::u16string ClipboardText();

}  // namespace wince::control
