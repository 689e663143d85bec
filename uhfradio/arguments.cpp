#include "uhfradio/arguments.h"

#include <algorithm>

#include "common/hex.h"
#include "common/text.h"

namespace ov410::uhfradio {
namespace {

constexpr std::size_t kPasswordDigits = 8;
constexpr std::size_t kMaskDigits = 64;

// Packs digit values into numbers, first digit highest.
template <typename Number>
std::vector<Number> Pack(ByteView digits) {
  constexpr std::size_t kPerNumber = 2 * sizeof(Number);
  std::vector<Number> numbers((digits.size() + kPerNumber - 1) / kPerNumber);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    numbers[i / kPerNumber] |= digits[i] << 4 * (kPerNumber - 1 - i % kPerNumber);
  }
  return numbers;
}

ByteView AtMost(std::size_t count, ByteView digits) {
  return digits.first(std::min(count, digits.size()));
}

}  // namespace

std::uint32_t Arguments::ParsePassword(const WCHAR* text) {
  const Bytes digits = ParseDigits(TextAt(text));
  std::uint32_t value = 0;
  for (const std::uint8_t digit : AtMost(kPasswordDigits, digits)) value = value << 4 | digit;
  return value;
}

std::uint32_t Arguments::ParseEightDigits(const WCHAR* text) {
  Require(!text || TextAt(text).size() == kPasswordDigits);
  return ParsePassword(text);
}

BitString Arguments::ParseHexMask(const WCHAR* text) {
  const Bytes digits = ParseDigits(TextAt(text));
  const ByteView used = AtMost(kMaskDigits, digits);
  return {Pack<std::uint8_t>(used), 4 * used.size()};
}

Words Arguments::ParseHexWords(const WCHAR* text, std::size_t limit) {
  Words words = Pack<std::uint16_t>(ParseDigits(TextAt(text)));
  Require(!words.empty() && words.size() <= limit);
  return words;
}

std::uint16_t Arguments::ToWord(int number) {
  Require(number >= 0 && number <= UINT16_MAX);
  return number;
}

Bytes Arguments::ParseDigits(WideView text) {
  Bytes digits;
  for (const WCHAR character : text) {
    const auto digit = HexDigitValue(character);
    Require(digit.has_value());
    digits.push_back(digit.value_or(0));
  }
  return digits;
}

}  // namespace ov410::uhfradio
