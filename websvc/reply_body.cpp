#include "websvc/reply_body.h"

#include <tlvxzipce.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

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

// The whole text at once, into a string of the size that it needs: beside the bytes, the text's own
// memory is all that the conversion takes.
WideString Decode(std::string_view bytes, UINT code_page) {
  if (bytes.empty()) return {};
  const int size = MultiByteToWideChar(code_page, 0, bytes.data(), bytes.size(), nullptr, 0);
  WideString text(size, TEXT('\0'));
  MultiByteToWideChar(code_page, 0, bytes.data(), bytes.size(), text.data(), size);
  return text;
}

// Where a character of UTF-8 may begin that the bytes after `bytes` could go on with: at the last
// byte that is not a continuation, if it begins a sequence and lies within the longest one from the
// end. A sequence that begins earlier ends before it, complete or not, cut or not.
std::size_t StartOfUnfinished(std::string_view bytes) {
  constexpr std::size_t kLongestSequence = 4;
  for (std::size_t back = 1; back <= std::min(kLongestSequence, bytes.size()); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) != 0x80) return byte >= 0xC0 ? bytes.size() - back : bytes.size();
  }
  return bytes.size();
}

}  // namespace

WideString Utf8ToWide(std::string_view body) { return Decode(body, CP_UTF8); }

WideString AnsiToWide(std::string_view body) { return Decode(body, CP_ACP); }

void Utf8Decoder::Append(std::string_view bytes) {
  if (!unconverted_.empty()) {
    unconverted_.append(bytes);
    bytes = unconverted_;
  }
  const std::size_t end = StartOfUnfinished(bytes);
  Convert(bytes.substr(0, end));
  std::string rest(bytes.substr(end));
  unconverted_.swap(rest);
}

WideString Utf8Decoder::Finish() && {
  Convert(unconverted_);
  return std::move(text_);
}

void Utf8Decoder::Convert(std::string_view bytes) {
  if (bytes.empty()) return;
  const std::size_t start = text_.size();
  text_.resize(start + bytes.size());  // No byte makes more than one unit.
  text_.resize(start + MultiByteToWideChar(CP_UTF8, 0, bytes.data(), bytes.size(),
                                           text_.data() + start, bytes.size()));
}

WideString GzipToWide(std::string body) {
  const ByteView gzip = AsBytes(body);
  if (gzip.size() < kGzipHeaderSize + kGzipTrailerSize) throw DecompressionError(kZlibDataError);
  const auto claimed_size = ReadLittleEndian<std::uint32_t>(gzip.last(sizeof(std::uint32_t)), 0);
  if (claimed_size > kLargestReply) throw OutOfMemory();

  // The trailer gets no more memory than the body could possibly fill.
  DWORD size = std::min<std::uint64_t>(claimed_size, kBestDeflateRatio * gzip.size());
  const auto inflated = std::make_unique_for_overwrite<BYTE[]>(size);
  const int result = uncompress2(inflated.get(), &size, gzip.data(), gzip.size());
  if (result != kZlibOk) throw DecompressionError(result);
  std::string().swap(body);
  return AnsiToWide(AsText({inflated.get(), size}));
}

}  // namespace ov410::websvc
