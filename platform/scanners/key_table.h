// Which key types which character.
#pragma once

#include <windows.h>

#include <optional>

namespace ov410::platform {

struct Keystroke {
  BYTE key;
  bool shifted;
};

// Nothing for a character that is not on an American keyboard. A control character is its own key.
std::optional<Keystroke> KeystrokeFor(WCHAR character);

}  // namespace ov410::platform
