/*
 * Loads BMP files into bitmap handles and describes them to the caller. SHLoadDIBitmap reads the
 * whole file, has it parsed and opens a handle on a Bitmap that owns the pixels. GetObjectW finds
 * that Bitmap again through the handle and gives out a pointer to its rows without copying them.
 */
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "wince/src/bitmap_format.h"
#include "wince/src/gdi_object.h"
#include "wince/src/paths.h"
#include "wince/src/text.h"

namespace wince {
namespace {

constexpr std::uintmax_t kLargestFile = 16 << 20;

struct Bitmap final : GdiObject {
  explicit Bitmap(Picture loaded) : picture(std::move(loaded)) {}

  Picture picture;
};

}  // namespace
}  // namespace wince

using namespace wince;

HBITMAP SHLoadDIBitmap(LPCWSTR path) {
  const auto host_path = HostPath(ViewOf(path));
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(host_path, error);
  if (error) return Fail<HBITMAP>(ERROR_FILE_NOT_FOUND);
  // Tested before the buffer is allocated; a file of exactly 16 MiB still passes.
  if (size > kLargestFile) return Fail<HBITMAP>(ERROR_NOT_ENOUGH_MEMORY);

  std::vector<BYTE> content(size);
  std::ifstream file(host_path, std::ios::binary);
  // Fails too when the file cannot be opened or yields fewer bytes than file_size reported.
  if (!file.read(reinterpret_cast<char*>(content.data()), content.size())) {
    return Fail<HBITMAP>(ERROR_ACCESS_DENIED);
  }
  auto picture = ParseBitmapFile(content);
  if (!picture) return Fail<HBITMAP>(ERROR_NOT_SUPPORTED);
  return static_cast<HBITMAP>(OpenHandle(std::make_shared<Bitmap>(*std::move(picture))));
}

int GetObjectW(HGDIOBJ object, int size, LPVOID description) {
  const auto bitmap = Find<Bitmap>(object);
  if (!bitmap) return 0;
  // A larger size is accepted, but only sizeof(BITMAP) bytes are written.
  if (!description || size < int{sizeof(BITMAP)}) return Fail(ERROR_INVALID_PARAMETER);
  // Not a copy: bmBits points into these rows, so they must not be resized while the bitmap lives.
  Picture& picture = bitmap->picture;
  *static_cast<BITMAP*>(description) = {.bmType = 0,
                                        .bmWidth = picture.width,
                                        .bmHeight = picture.height,
                                        .bmWidthBytes = picture.bytes_per_row,
                                        .bmPlanes = 1,
                                        .bmBitsPixel = picture.bits_per_pixel,
                                        .bmBits = picture.rows.data()};
  return sizeof(BITMAP);
}
