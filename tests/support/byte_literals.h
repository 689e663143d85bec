// Byte literals, for the tests and for the peers of the checks under Wine:
// Hex("02") + Ascii("R00") + Hex("03").
#pragma once

#include <algorithm>
#include <string_view>

#include "common/bytes.h"
#include "common/hex.h"
#include "common/text.h"

namespace ov410::test {

// The bytes that pairs of hexadecimal digits name; blanks between them are ignored.
inline Bytes Hex(std::string_view pairs_and_blanks) {
  WideString digits = ToWide(pairs_and_blanks);
  std::erase(digits, TEXT(' '));
  return ParseHex(digits).value();
}

inline Bytes Ascii(std::string_view text) { return {text.begin(), text.end()}; }

inline Bytes operator+(Bytes left, const Bytes& right) {
  Append(left, right);
  return left;
}

}  // namespace ov410::test
