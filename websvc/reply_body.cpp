#include "websvc/reply_body.h"

#include <tlvxzipce.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The units that well-formed UTF-8 makes: one for each byte that begins a character, and a second
// for each that begins one of four bytes. Ill-formed bytes may make more or fewer, never more than
// one each.
std::size_t Utf8UnitsIfWellFormed(std::string_view bytes) {
  std::size_t units = 0;
  std::size_t at = 0;
#if defined(__SSE2__)
  // As signed bytes, continuations are those below 0xC0, and leads of four bytes lie between 0xEF
  // and 0xF5. Each lane counts up to 255 blocks, and then the lanes are summed.
  const __m128i first_lead = _mm_set1_epi8(static_cast<char>(0xC0));
  const __m128i before_four_byte_leads = _mm_set1_epi8(static_cast<char>(0xEF));
  const __m128i after_four_byte_leads = _mm_set1_epi8(static_cast<char>(0xF5));
  constexpr std::size_t kBlocksPerSum = 255;
  while (at + 16 <= bytes.size()) {
    __m128i continuations = _mm_setzero_si128();
    __m128i four_byte_leads = _mm_setzero_si128();
    const std::size_t blocks = std::min(kBlocksPerSum, (bytes.size() - at) / 16);
    for (std::size_t block = 0; block < blocks; ++block, at += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
      // A comparison gives -1 where it holds.
      continuations = _mm_sub_epi8(continuations, _mm_cmplt_epi8(chunk, first_lead));
      four_byte_leads = _mm_sub_epi8(four_byte_leads,
                                     _mm_and_si128(_mm_cmpgt_epi8(chunk, before_four_byte_leads),
                                                   _mm_cmplt_epi8(chunk, after_four_byte_leads)));
    }
    const auto sum = [](__m128i lanes) {
      const __m128i halves = _mm_sad_epu8(lanes, _mm_setzero_si128());
      return static_cast<std::size_t>(_mm_cvtsi128_si32(halves) +
                                      _mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
    };
    units += 16 * blocks - sum(continuations) + sum(four_byte_leads);
  }
#endif
  for (; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    units += (byte & 0xC0) != 0x80;
    units += byte >= 0xF0 && byte <= 0xF4;
  }
  return units;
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

// One pass for well-formed text, whose size is found at little cost; a second only for text that it
// leaves no room for.
WideString Utf8ToWide(std::string_view body) {
  if (body.empty()) return {};
  // A byte makes one unit at most, whatever the bytes.
  const std::size_t room = std::min(Utf8UnitsIfWellFormed(body), body.size());
  if (room == 0) return Decode(body, CP_UTF8);
  WideString text(room, TEXT('\0'));
  const int size = MultiByteToWideChar(CP_UTF8, 0, body.data(), body.size(), text.data(), room);
  if (size == 0) return Decode(body, CP_UTF8);
  text.resize(size);
  return text;
}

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

  // The trailer gets no more memory than the body could possibly fill, and the inflater holds the
  // body to the size that the trailer claims.
  const DWORD room = std::min<std::uint64_t>(claimed_size, kBestDeflateRatio * gzip.size());
#if defined(_WIN32)
  // The system converts from one buffer into another.
  const auto inflated = std::make_unique_for_overwrite<BYTE[]>(room);
  DWORD size = room;
  const int result = uncompress2(inflated.get(), &size, gzip.data(), gzip.size());
  if (result != kZlibOk) throw DecompressionError(result);
  std::string().swap(body);
  return AnsiToWide(AsText({inflated.get(), size}));
#else
  // The bytes are inflated into the far end of the text's own buffer and converted from the front,
  // over themselves: the layer's conversion writes no more units than it has read bytes, and writes
  // ahead of them by less than kInPlaceMargin bytes.
  constexpr std::size_t kInPlaceMargin = 16;
  WideString text(room + kInPlaceMargin / sizeof(WCHAR), TEXT('\0'));
  BYTE* const inflated = reinterpret_cast<BYTE*>(text.data()) + room + kInPlaceMargin;
  DWORD size = room;
  const int result = uncompress2(inflated, &size, gzip.data(), gzip.size());
  if (result != kZlibOk) throw DecompressionError(result);
  if (size > room) throw DecompressionError(kZlibDataError);
  std::string().swap(body);
  if (size == 0) return {};
  text.resize(MultiByteToWideChar(CP_ACP, 0, AsText({inflated, size}).data(), size, text.data(),
                                  text.size()));
  return text;
#endif
}

}  // namespace ov410::websvc
