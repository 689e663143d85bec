// Bytes as hexadecimal text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "common/text.h"

namespace ov410 {

// Two upper-case digits for each byte, with `separator` between the bytes.
std::string ToHex(ByteView bytes, std::string_view separator = {});

// The value of a digit of either case.
std::optional<std::uint8_t> HexDigitValue(WCHAR digit);

// Nothing unless the text is all digits, and an even number of them.
std::optional<Bytes> ParseHex(WideView text);

}  // namespace ov410
