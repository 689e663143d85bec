#include "platform/scanners/key_table.h"

#include <iterator>
#include <string_view>

namespace ov410::platform {
namespace {

// The keys other than the letters, and at the same position what each of them types.
constexpr std::u16string_view kUnshifted = uR"( 1234567890`-=\[];',./)";
constexpr std::u16string_view kShifted = uR"( !@#$%^&*()~_+|{}:"<>?)";
constexpr BYTE kKeys[] = {
    // clang-format off
    VK_SPACE, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0',
    VK_BACKQUOTE, VK_HYPHEN, VK_EQUAL, VK_BACKSLASH, VK_LBRACKET, VK_RBRACKET,
    VK_SEMICOLON, VK_APOSTROPHE, VK_COMMA, VK_PERIOD, VK_SLASH,
    // clang-format on
};
static_assert(kUnshifted.size() == std::size(kKeys) && kShifted.size() == std::size(kKeys));

}  // namespace

std::optional<Keystroke> KeystrokeFor(char16_t character) {
  const auto code = static_cast<BYTE>(character);
  if (character < u' ') return Keystroke{code, false};
  if (character >= u'A' && character <= u'Z') return Keystroke{code, true};
  if (character >= u'a' && character <= u'z') {
    return Keystroke{static_cast<BYTE>(code - 'a' + 'A'), false};
  }
  for (const bool shifted : {false, true}) {
    const std::size_t position = (shifted ? kShifted : kUnshifted).find(character);
    if (position != std::u16string_view::npos) return Keystroke{kKeys[position], shifted};
  }
  return std::nullopt;
}

}  // namespace ov410::platform
