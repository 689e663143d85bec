#include "websvc/reply_body.h"

#include <tlvxzipce.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "common/bytes.h"
#include "common/text.h"
#include "websvc/errors.h"

namespace ov410::websvc {
namespace {

constexpr std::size_t kGzipHeaderSize = 10;
constexpr std::size_t kGzipTrailerSize = 8;  // A checksum, then the inflated size.
constexpr std::uint64_t kBestDeflateRatio = 1032;

constexpr int kZlibOk = 0;
constexpr int kZlibDataError = -3;

WideString ZlibResultName(int result) {
  struct Named {
    int result;
    const WCHAR* name;
  };
  constexpr Named kNames[] = {
      {0, TEXT("Z_OK")},         {1, TEXT("Z_STREAM_END")},    {2, TEXT("Z_NEED_DICT")},
      {-1, TEXT("Z_ERRNO")},     {-2, TEXT("Z_STREAM_ERROR")}, {-3, TEXT("Z_DATA_ERROR")},
      {-4, TEXT("Z_MEM_ERROR")}, {-5, TEXT("Z_BUF_ERROR")},    {-6, TEXT("Z_VERSION_ERROR")},
  };
  const auto* found = std::ranges::find(kNames, result, &Named::result);
  return found == std::end(kNames) ? TEXT("Unknown") : found->name;
}

TlvxError DecompressionError(int result) {
  return {TlvxErrorCode::kDecompression,
          TEXT("데이타 압축 에러(") + ZlibResultName(result) + TEXT(")")};
}

// In both code pages such a byte is a character of its own, never a part of one.
bool StandsAlone(unsigned char byte) { return byte < 'A'; }

// Converts piece by piece, so that the conversion's own buffers stay small beside a large reply.
WideString Decode(std::string_view bytes, UINT code_page) {
  constexpr std::size_t kPieceSize = 16 * 1024;
  WideString text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const auto end =
        std::find_if(bytes.begin() + std::min(kPieceSize, bytes.size()), bytes.end(), StandsAlone);
    text += ToWide({bytes.begin(), end}, code_page);
    bytes = {end, bytes.end()};
  }
  return text;
}

}  // namespace

WideString Utf8ToWide(std::string_view body) { return Decode(body, CP_UTF8); }

WideString GzipToWide(std::string_view body) {
  const ByteView gzip = AsBytes(body);
  if (gzip.size() < kGzipHeaderSize + kGzipTrailerSize) throw DecompressionError(kZlibDataError);
  const auto claimed_size = ReadLittleEndian<std::uint32_t>(gzip.last(sizeof(std::uint32_t)), 0);
  if (claimed_size > kLargestReply) throw OutOfMemory();

  // The trailer gets no more memory than the body could possibly fill.
  DWORD size = std::min<std::uint64_t>(claimed_size, kBestDeflateRatio * gzip.size());
  const auto inflated = std::make_unique_for_overwrite<BYTE[]>(size);
  const int result = uncompress2(inflated.get(), &size, gzip.data(), gzip.size());
  if (result != kZlibOk) throw DecompressionError(result);
  return Decode(AsText({inflated.get(), size}), CP_ACP);
}

}  // namespace ov410::websvc
