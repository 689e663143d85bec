#include "common/hex.h"
#include "common/text.h"

namespace ov410 {

std::string ToHex(ByteView bytes, std::string_view separator) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string text;
  for (const std::uint8_t byte : bytes) {
    if (!text.empty()) text += separator;
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

std::optional<std::uint8_t> HexDigitValue(WCHAR digit) {
  if (digit >= TEXT('0') && digit <= TEXT('9')) return digit - TEXT('0');
  if (digit >= TEXT('A') && digit <= TEXT('F')) return digit - TEXT('A') + 10;
  if (digit >= TEXT('a') && digit <= TEXT('f')) return digit - TEXT('a') + 10;
  return std::nullopt;
}

std::optional<Bytes> ParseHex(WideView text) {
  if (text.size() % 2 != 0) return std::nullopt;
  Bytes bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const auto high = HexDigitValue(text[i]);
    const auto low = HexDigitValue(text[i + 1]);
    if (!high || !low) return std::nullopt;
    bytes.push_back(*high << 4 | *low);
  }
  return bytes;
}

}  // namespace ov410
