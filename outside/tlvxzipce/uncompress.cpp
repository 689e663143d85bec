#include <tlvxzipce.h>

// Keeps zlib's declaration of the same name out of the way.
#define uncompress2 uncompress2_of_zlib
#define ZLIB_CONST
#include <zlib.h>
#undef uncompress2

int uncompress2(BYTE* destination, DWORD* destination_size, const BYTE* source, DWORD source_size) {
  constexpr int kGzipOnly = 16;
  if (!destination || !destination_size || !source) return Z_STREAM_ERROR;

  z_stream stream{};
  stream.next_in = source;
  stream.avail_in = source_size;
  stream.next_out = destination;
  stream.avail_out = *destination_size;
  int result = inflateInit2(&stream, MAX_WBITS + kGzipOnly);
  if (result == Z_OK) {
    result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
  }
  *destination_size = stream.total_out;

  // zlib has one code for running out of room and for running out of input.
  if (result == Z_BUF_ERROR && stream.avail_in == 0) return Z_DATA_ERROR;
  return result == Z_STREAM_END ? Z_OK : result;
}
