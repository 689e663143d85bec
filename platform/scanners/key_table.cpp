#include "platform/scanners/key_table.h"
#include "common/text.h"

#include <iterator>
#include <string_view>

namespace ov410::platform {
namespace {

// The keys other than the letters, and at the same position what each of them types.
constexpr WideView kUnshifted = TEXT(R"( 1234567890`-=\[];',./)");
constexpr WideView kShifted = TEXT(R"( !@#$%^&*()~_+|{}:"<>?)");
constexpr BYTE kKeys[] = {
    // clang-format off
    VK_SPACE, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0',
    VK_BACKQUOTE, VK_HYPHEN, VK_EQUAL, VK_BACKSLASH, VK_LBRACKET, VK_RBRACKET,
    VK_SEMICOLON, VK_APOSTROPHE, VK_COMMA, VK_PERIOD, VK_SLASH,
    // clang-format on
};
static_assert(kUnshifted.size() == std::size(kKeys) && kShifted.size() == std::size(kKeys));

}  // namespace

std::optional<Keystroke> KeystrokeFor(WCHAR character) {
  const auto code = static_cast<BYTE>(character);
  if (character < TEXT(' ')) return Keystroke{code, false};
  if (character >= TEXT('A') && character <= TEXT('Z')) return Keystroke{code, true};
  if (character >= TEXT('a') && character <= TEXT('z')) {
    return Keystroke{static_cast<BYTE>(code - 'a' + 'A'), false};
  }
  for (const bool shifted : {false, true}) {
    const std::size_t position = (shifted ? kShifted : kUnshifted).find(character);
    if (position != WideView::npos) return Keystroke{kKeys[position], shifted};
  }
  return std::nullopt;
}

}  // namespace ov410::platform
