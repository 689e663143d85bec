// The arguments of a tag command, as the application gives them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/bytes.h"
#include "common/text.h"

namespace ov410::uhfradio {

using Words = std::vector<std::uint16_t>;

// Highest bit first.
struct BitString {
  Bytes bytes;
  std::size_t bit_count = 0;
};

// Converts the arguments of one call, and remembers whether any of them was unusable. What it gives
// for such an argument means nothing.
class Arguments {
 public:
  bool valid() const { return valid_; }
  void Require(bool condition) { valid_ = valid_ && condition; }

  // The number that the first eight digits make; 0 for null.
  std::uint32_t ParsePassword(const WCHAR* text);

  // The same, but there must be exactly eight.
  std::uint32_t ParseEightDigits(const WCHAR* text);

  // Four bits for each of the first 64 digits; none for null.
  BitString ParseHexMask(const WCHAR* text);

  // One word or more, but no more than `limit`. A short last one is filled up with zeros.
  Words ParseHexWords(const WCHAR* text, std::size_t limit = 255);

  // A word pointer or count, for which the host library has 16 bits.
  std::uint16_t ToWord(int number);

 private:
  Bytes ParseDigits(WideView text);

  bool valid_ = true;
};

// A bank that does not exist is left for the radio to refuse.
constexpr std::uint8_t BankIndex(int bank_character) {
  return static_cast<unsigned>(bank_character) - '0';
}

}  // namespace ov410::uhfradio
