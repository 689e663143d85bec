// What the host sends to the printer. Text and barcodes follow ESC/POS; the commands for power and
// images are this printer's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/bytes.h"

namespace ov410::platform {

namespace printer_command {

inline constexpr std::uint8_t kEsc = 0x1B;
inline constexpr std::uint8_t kFs = 0x1C;
inline constexpr std::uint8_t kGs = 0x1D;

inline constexpr std::uint8_t kLineFeed[] = {0x0A};
inline constexpr std::uint8_t kPrintImage[] = {0x0C};
inline constexpr std::uint8_t kCarriageReturn[] = {0x0D};
inline constexpr std::uint8_t kInitialise[] = {kEsc, '@'};
inline constexpr std::uint8_t kQueryImage[] = {kEsc, 'C'};
inline constexpr std::uint8_t kQueryPower[] = {kEsc, 's'};
inline constexpr std::uint8_t kKanjiMode[] = {kFs, '&'};
inline constexpr std::uint8_t kPowerOff[] = {kFs, '@'};
inline constexpr std::uint8_t kDefaultBarcodeSize[] = {kGs, 'h', 36, kGs, 'w', 4};

// One byte with the value follows each of these.
inline constexpr std::uint8_t kAlignment[] = {kEsc, 'a'};
inline constexpr std::uint8_t kFontStyle[] = {kEsc, '!'};
inline constexpr std::uint8_t kHangulFontStyle[] = {kFs, '!'};
inline constexpr std::uint8_t kBarcodeHeight[] = {kGs, 'h'};
inline constexpr std::uint8_t kBarcodeWidth[] = {kGs, 'w'};

}  // namespace printer_command

inline constexpr int kDotsPerRow = 384;
inline constexpr std::size_t kBytesPerRow = kDotsPerRow / 8;

// Adds a row of dots to the image in the printer's memory.
Bytes RasterLine(ByteView row);

// Only the letters a to z change.
std::string UpperCased(std::string_view text);

// Nothing if the text is too long for the command, or is not pairs of digits for code set C.
std::optional<Bytes> BarcodeCommand(std::string_view text, std::uint8_t type);

}  // namespace ov410::platform
