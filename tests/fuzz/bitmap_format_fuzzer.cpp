#include <cstdint>
#include <iterator>

#include "tests/fuzz/fuzz.h"
#include "wince/src/bitmap_format.h"

// Whatever is accepted has all the pixels that its description promises, and no more than the file.
OV410_FUZZ_TARGET(input) {
  using ov410::fuzz::Require;
  const auto picture = wince::ParseBitmapFile(input);
  if (!picture) return;
  const std::int64_t row = picture->bytes_per_row;
  Require(picture->width > 0 && picture->height > 0);
  Require(8 * row >= std::int64_t{picture->width} * picture->bits_per_pixel);
  Require(std::ssize(picture->rows) == row * picture->height);
  Require(picture->rows.size() < input.size());
}
