/*
 * Records simulated key events in a journal that lasts as long as the process, from which
 * TakeKeyEvents removes them, and works out scan codes from a key's place in a table.
 */
#include <windows.h>

#include <algorithm>
#include <iterator>

#include "wince/control/input.h"
#include "wince/src/forever.h"
#include "wince/src/journal.h"

namespace wince {
namespace {

// Scan codes count along the rows of the keyboard, from 1.
constexpr BYTE kKeysByScanCode[] = {
    // clang-format off
    VK_ESCAPE, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', VK_HYPHEN, VK_EQUAL, VK_BACK,
    VK_TAB, 'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', VK_LBRACKET, VK_RBRACKET, VK_RETURN,
    VK_CONTROL, 'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', VK_SEMICOLON, VK_APOSTROPHE,
    VK_BACKQUOTE,
    VK_SHIFT, VK_BACKSLASH, 'Z', 'X', 'C', 'V', 'B', 'N', 'M', VK_COMMA, VK_PERIOD, VK_SLASH,
    // clang-format on
};
// Kept apart because the table's 53 keys end at 0x35, and an entry for 0x39 would need fillers
// between.
constexpr UINT kSpaceScanCode = 0x39;

}  // namespace

std::vector<control::KeyEvent> control::TakeKeyEvents() {
  return Forever<Journal<KeyEvent>>().Take();
}

}  // namespace wince

using namespace wince;

void keybd_event(BYTE key, BYTE scan_code, DWORD flags, DWORD_PTR) {
  Forever<Journal<control::KeyEvent>>().Add({key, scan_code, flags});
}

UINT MapVirtualKeyW(UINT key, UINT mapping) {
  if (mapping != MAPVK_VK_TO_VSC) return 0;
  if (key == VK_SPACE) return kSpaceScanCode;
  const BYTE* found = std::ranges::find(kKeysByScanCode, key);
  // Codes start at 1, so VK_ESCAPE at index 0 gives 1 and 'Q' at index 15 gives 16. That leaves 0
  // free to mean no code.
  return found == std::end(kKeysByScanCode) ? 0 : found - kKeysByScanCode + 1;
}
