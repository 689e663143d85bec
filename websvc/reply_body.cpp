#include "websvc/reply_body.h"

#include <tlvxzipce.h>

#include <algorithm>
#include <cstdint>
#include <string>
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

}  // namespace

// Most names and values are ASCII, whose bytes are the same characters in both code pages. No byte
// makes more than one unit.
void ReplyBody::TextOf(std::string_view part, WideString& text) const {
  text.resize(part.size());
  const auto is_ascii = [](char byte) { return static_cast<unsigned char>(byte) < 0x80; };
  if (std::ranges::all_of(part, is_ascii)) {
    std::ranges::copy(part, text.begin());
  } else {
    text.resize(
        MultiByteToWideChar(code_page, 0, part.data(), part.size(), text.data(), text.size()));
  }
}

void PlainBody::Append(std::string_view bytes) {
  if (!in_pieces_) {
    bytes_.append(bytes);
  } else if (!bytes.empty()) {
    pieces_.emplace_back(bytes);
    pieces_size_ += bytes.size();
  }
}

// Each piece is let go of as soon as it is copied, so that the pieces and the bytes are never both
// held whole.
ReplyBody PlainBody::Finish() && {
  if (!pieces_.empty()) {
    bytes_.reserve(bytes_.size() + pieces_size_);
    for (std::string& piece : pieces_) {
      bytes_.append(piece);
      std::string().swap(piece);
    }
  }
  return {.bytes = std::move(bytes_), .code_page = CP_UTF8};
}

ReplyBody Inflated(std::string body) {
  const ByteView gzip = AsBytes(body);
  if (gzip.size() < kGzipHeaderSize + kGzipTrailerSize) throw DecompressionError(kZlibDataError);
  const auto claimed_size = ReadLittleEndian<std::uint32_t>(gzip.last(sizeof(std::uint32_t)), 0);
  if (claimed_size > kLargestReply) throw OutOfMemory();

  // The trailer gets no more memory than the body could possibly fill, and the inflater holds the
  // body to the size that the trailer claims.
  const DWORD room = std::min<std::uint64_t>(claimed_size, kBestDeflateRatio * gzip.size());
  ReplyBody reply{.bytes = std::string(room, '\0'), .code_page = CP_ACP};
  DWORD size = room;
  const int result =
      uncompress2(reinterpret_cast<BYTE*>(reply.bytes.data()), &size, gzip.data(), gzip.size());
  if (result != kZlibOk) throw DecompressionError(result);
  if (size > room) throw DecompressionError(kZlibDataError);
  std::string().swap(body);
  reply.bytes.resize(size);
  return reply;
}

}  // namespace ov410::websvc
