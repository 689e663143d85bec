// The BMP file format.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <vector>

namespace wince {

struct Picture {
  LONG width;
  LONG height;
  WORD bits_per_pixel;
  LONG bytes_per_row;
  std::vector<BYTE> rows;  // As the file stores them, which is bottom first in nearly all files.
};

// Nothing unless the file holds a whole, uncompressed picture of at least one pixel.
std::optional<Picture> ParseBitmapFile(std::span<const BYTE> file);

}  // namespace wince
