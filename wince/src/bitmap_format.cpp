/*
 * Parses a BMP file held in memory into a Picture, or gives nothing as soon as a check fails. Read
 * takes little-endian header fields from the fixed offsets listed first. ParseBitmapFile then
 * checks the room for the headers, the format, the offsets, the dimensions and the length of the
 * pixel data, in an order where each step relies on the ones before it.
 */
#include "wince/src/bitmap_format.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace wince {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kSmallestInfoHeaderSize = 40;

struct Field {
  std::size_t offset;
  std::size_t size;
};

constexpr Field kSignature{0, 2};
constexpr Field kPixelOffset{10, 4};
constexpr Field kInfoHeaderSize{14, 4};
constexpr Field kWidth{18, 4};
constexpr Field kHeight{22, 4};  // Negative when the top row is stored first.
constexpr Field kPlanes{26, 2};
constexpr Field kBitsPerPixel{28, 2};
constexpr Field kCompression{30, 4};

constexpr DWORD kBitmapSignature = 'B' | 'M' << 8;
constexpr DWORD kUncompressed = 0;
constexpr WORD kDepths[] = {1, 4, 8, 16, 24, 32};

// Begins with the field's last byte, so the byte at the lowest address ends up lowest: 0x42 0x4D
// gives 0x4D42, which is kBitmapSignature. The caller must have made sure that the file reaches
// past the field.
DWORD Read(std::span<const BYTE> file, Field field) {
  DWORD value = 0;
  for (std::size_t i = field.size; i-- > 0;) value = value << 8 | file[field.offset + i];
  return value;
}

}  // namespace

std::optional<Picture> ParseBitmapFile(std::span<const BYTE> file) {
  if (file.size() < kFileHeaderSize + kSmallestInfoHeaderSize) return std::nullopt;
  const WORD depth = Read(file, kBitsPerPixel);
  if (Read(file, kSignature) != kBitmapSignature || Read(file, kPlanes) != 1 ||
      Read(file, kCompression) != kUncompressed ||
      std::ranges::find(kDepths, depth) == std::end(kDepths)) {
    return std::nullopt;
  }

  // In 64 bits, where nothing that the 32-bit fields can say overflows.
  const std::uint64_t info_size = Read(file, kInfoHeaderSize);
  const std::uint64_t pixel_offset = Read(file, kPixelOffset);
  if (info_size < kSmallestInfoHeaderSize || pixel_offset < kFileHeaderSize + info_size ||
      pixel_offset > file.size()) {
    return std::nullopt;
  }
  const std::int64_t width = static_cast<LONG>(Read(file, kWidth));
  const std::int64_t height = std::abs(std::int64_t{static_cast<LONG>(Read(file, kHeight))});
  if (width <= 0 || height == 0) return std::nullopt;

  const auto pixels = file.subspan(pixel_offset);
  // Rounds a row up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // units, so 12 bytes.
  const std::int64_t bytes_per_row = (width * depth + 31) / 32 * 4;
  // Divides because height * bytes_per_row could overflow even 64 bits with extreme header values.
  if (height > std::ssize(pixels) / bytes_per_row) return std::nullopt;
  const auto rows = pixels.first(height * bytes_per_row);
  return Picture{.width = static_cast<LONG>(width),
                 .height = static_cast<LONG>(height),
                 .bits_per_pixel = depth,
                 .bytes_per_row = static_cast<LONG>(bytes_per_row),
                 .rows = {rows.begin(), rows.end()}};
}

}  // namespace wince
