#include "websvc/reply_body.h"

#include <tlvxzipce.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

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

// Converts `pieces`, each of which ends where a character ends, as one text into `text`, which has
// room for `capacity` units, or only counts them if `text` is null. Gives the number of units, or
// nothing if they do not fit.
std::optional<std::size_t> ConvertPieces(std::span<const std::string> pieces, WCHAR* text,
                                         std::size_t capacity) {
  std::size_t made = 0;
  for (const std::string& piece : pieces) {
    if (text && made == capacity) return std::nullopt;
    const int units = MultiByteToWideChar(CP_UTF8, 0, piece.data(), piece.size(),
                                          text ? text + made : nullptr, text ? capacity - made : 0);
    if (units == 0) return std::nullopt;
    made += units;
  }
  return made;
}

// One pass for well-formed text, whose size is found at little cost beforehand; a count first only
// for text that it leaves no room for.
WideString PiecesToWide(std::span<const std::string> pieces, std::size_t units, std::size_t size) {
  if (size == 0) return {};
  // A byte makes one unit at most, whatever the bytes.
  WideString text(std::min(units, size), TEXT('\0'));
  if (const auto made = ConvertPieces(pieces, text.data(), text.size())) {
    text.resize(*made);
    return text;
  }
  const auto needed = ConvertPieces(pieces, nullptr, 0);
  WideString().swap(text);
  text.resize(needed.value_or(0));
  text.resize(ConvertPieces(pieces, text.data(), text.size()).value_or(0));
  return text;
}

// In the ANSI code page, where a byte from 0x81 up may begin a character of two.
bool IsAscii(BYTE byte) { return byte < 0x80; }

// Where the pieces of a text in the ANSI code page may be cut: after two bytes of ASCII, the second
// stands alone whatever came before it, and the conversion owes nothing to the bytes after it. The
// latest such place from `from` to `by`, within a few pages of `by`; or `from` if there is none.
std::size_t LastCut(const BYTE* bytes, std::size_t from, std::size_t by) {
  constexpr std::size_t kLookBack = 4096;
  const std::size_t earliest = std::max(from + 2, by - std::min(by, kLookBack));
  for (std::size_t at = by; at >= earliest; --at) {
    if (IsAscii(bytes[at - 1]) && IsAscii(bytes[at - 2])) return at;
  }
  return from;
}

// The text of at most `room` bytes in the ANSI code page, which `fill` writes to the buffer that it
// is given and counts.
//
// The bytes are put at the far end of the text's own buffer, so that they and their text never take
// much more memory than the text. They are converted from the front, a piece at a time, each piece
// into the room between the text made so far and the first byte not yet read, which no piece's text
// can reach: no byte makes more than one unit. So that room never shrinks below kRoomAhead units.
WideString AnsiToWide(DWORD room, auto fill) {
  constexpr std::size_t kRoomAhead = 4 * 1024;
  WideString text(room + kRoomAhead, TEXT('\0'));
  const std::size_t bytes_at = sizeof(WCHAR) * kRoomAhead + room;  // From the buffer's start.
  BYTE* const bytes = reinterpret_cast<BYTE*>(text.data()) + bytes_at;
  const std::size_t size = fill(bytes, room);
  const auto* const chars = reinterpret_cast<const char*>(bytes);
  const auto convert = [&](std::size_t from, std::size_t length, WCHAR* into, std::size_t units) {
    return static_cast<std::size_t>(MultiByteToWideChar(
        CP_ACP, 0, chars + from, static_cast<int>(length), into, static_cast<int>(units)));
  };

  std::size_t made = 0;  // Units of text.
  std::size_t read = 0;  // Bytes converted.
  while (read < size) {
    const std::size_t ahead = (bytes_at + read) / sizeof(WCHAR) - made;
    std::size_t piece = std::min(ahead, size - read);
    if (read + piece < size) piece = LastCut(bytes, read, read + piece) - read;
    if (piece == 0) {
      // Nowhere to cut nearby: the rest goes at once, into the room ahead if its text fits there.
      const std::size_t needed = convert(read, size - read, nullptr, 0);
      if (needed <= ahead) {
        made += convert(read, size - read, text.data() + made, needed);
        break;
      }
      const std::string rest(chars + read, size - read);
      WideString tail(needed, TEXT('\0'));
      MultiByteToWideChar(CP_ACP, 0, rest.data(), static_cast<int>(rest.size()), tail.data(),
                          static_cast<int>(needed));
      text.replace(made, text.size() - made, tail);
      return text;
    }
    made += convert(read, piece, text.data() + made, piece);
    read += piece;
  }
  text.resize(made);
  return text;
}

}  // namespace

// A piece keeps the start of a character that the next one goes on with for that one, so that each
// piece can be converted alone.
void Utf8Gatherer::Append(std::string_view bytes) {
  if (bytes.empty()) return;
  std::string piece;
  piece.reserve(unfinished_.size() + bytes.size());
  piece.append(unfinished_).append(bytes);
  const std::size_t end = StartOfUnfinished(piece);
  unfinished_.assign(piece, end);
  piece.resize(end);
  Keep(std::move(piece));
}

void Utf8Gatherer::Keep(std::string piece) {
  if (piece.empty()) return;
  units_ += Utf8UnitsIfWellFormed(piece);
  size_ += piece.size();
  pieces_.push_back(std::move(piece));
}

WideString Utf8Gatherer::Finish() && {
  Keep(std::move(unfinished_));
  return PiecesToWide(pieces_, units_, size_);
}

WideString AnsiToWide(std::string_view body) {
  return AnsiToWide(body.size(), [body](BYTE* bytes, DWORD) {
    std::ranges::copy(AsBytes(body), bytes);
    return static_cast<DWORD>(body.size());
  });
}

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
  return AnsiToWide(room, [&body, gzip](BYTE* inflated, DWORD capacity) {
    DWORD size = capacity;
    const int result = uncompress2(inflated, &size, gzip.data(), gzip.size());
    if (result != kZlibOk) throw DecompressionError(result);
    if (size > capacity) throw DecompressionError(kZlibDataError);
    std::string().swap(body);
    return size;
  });
}

}  // namespace ov410::websvc
