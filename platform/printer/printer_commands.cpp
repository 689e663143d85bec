#include "platform/printer/printer_commands.h"

#include <ov410/ov410lib.h>

#include <algorithm>
#include <utility>

namespace ov410::platform {
namespace {

using printer_command::kEsc;
using printer_command::kGs;

// The barcode system of all three code sets; the data begins by choosing one.
constexpr std::uint8_t kCode128 = 'I';

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

// Each pair of digits as one byte from 0 to 99.
std::optional<std::string> PackedDigits(std::string_view digits) {
  if (digits.size() % 2 != 0 || !std::ranges::all_of(digits, IsDigit)) return std::nullopt;
  std::string packed;
  for (; !digits.empty(); digits.remove_prefix(2)) {
    packed += static_cast<char>(10 * (digits[0] - '0') + (digits[1] - '0'));
  }
  return packed;
}

std::optional<Bytes> Barcode(std::uint8_t system, std::string_view data) {
  if (!std::in_range<std::uint8_t>(data.size())) return std::nullopt;
  Bytes command = {kGs, 'k', system, static_cast<std::uint8_t>(data.size())};
  Append(command, AsBytes(data));
  return command;
}

std::optional<Bytes> Code128(char code_set, std::string_view data) {
  return Barcode(kCode128, std::string{'{', code_set}.append(data));
}

}  // namespace

Bytes RasterLine(ByteView row) {
  Bytes line = {kEsc, '#', 'b', '4', '8', 'E'};
  Append(line, row);
  return line;
}

std::string UpperCased(std::string_view text) {
  std::string upper(text);
  for (char& character : upper) {
    if (character >= 'a' && character <= 'z') character += 'A' - 'a';
  }
  return upper;
}

std::optional<Bytes> BarcodeCommand(std::string_view text, std::uint8_t type) {
  switch (type) {
    case OV410_BARCODE_CODE128_A:
      return Code128('A', text);
    case OV410_BARCODE_CODE128_B:
      return Code128('B', text);
    case OV410_BARCODE_CODE128_C: {
      const auto packed = PackedDigits(text);
      return packed ? Code128('C', *packed) : std::nullopt;
    }
    default:
      return Barcode(type, UpperCased(text));
  }
}

}  // namespace ov410::platform
