#include "uhfserial/reply.h"

#include <algorithm>
#include <string_view>

#include "uhfserial/frame.h"

namespace ov410::uhfserial {
namespace {

constexpr std::uint8_t kTextClass = 'n';
constexpr std::uint8_t kStatusClass = 0xAE;

constexpr std::size_t kBodyOffset = kClassOffset + 1;
constexpr std::size_t kTrailerSize = 2;  // The check byte and the end.

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Without its last `count` characters, of which it may have fewer.
std::string_view Shortened(std::string_view text, std::size_t count) {
  return text.substr(0, text.size() - std::min(count, text.size()));
}

std::ptrdiff_t CountReplyLetters(std::string_view body) {
  constexpr std::size_t kUncountedTail = 4;
  return std::ranges::count_if(Shortened(body, kUncountedTail), IsLetter);
}

// The answer to a query for one value repeats the query's letter, which is dropped. A list of
// values, each behind its own letter, stays whole.
Reply ParseText(std::string_view body) {
  if (!body.empty() && CountReplyLetters(body) <= 1) body.remove_prefix(1);
  return {Reply::kText, std::string(body.substr(0, Reply::kMaxText))};
}

Reply ParseLongData(ByteView frame) {
  const auto payload = CheckedPayload(frame);
  if (!payload) return {Reply::kResult, "Data Error"};
  return {Reply::kLongData, std::string(AsText(payload->subspan(1)))};
}

// The status is two hexadecimal digits; the first matters only when the second is F.
const char* StatusText(char first, char second) {
  switch (second) {
    case '0':
      return "Other Error";
    case '1':
      return "Success";
    case '3':
      return "Memory Overrun";
    case '4':
      return "Memory Locked";
    case '5':
    case '6':
      return "Not Detect";
    case 'B':
      return "Insufficient Tag Power";
    case 'F':
      if (first == '0') return "Non-specific Error";
      return first == 'F' ? "Multi Read Stop" : nullptr;
    default:
      return nullptr;
  }
}

Reply ParseStatus(std::string_view rest) {
  const char* text = rest.size() >= 2 ? StatusText(rest[0], rest[1]) : nullptr;
  return text ? Reply{Reply::kResult, text} : Reply{};
}

}  // namespace

Reply ParseReply(ByteView frame) {
  if (std::ranges::equal(frame, kPingReply)) return {Reply::kReady};
  if (frame.size() < kBodyOffset) return {};

  const std::uint8_t frame_class = frame[kClassOffset];
  const std::string_view rest = AsText(frame.subspan(kBodyOffset));
  if (frame_class == kTextClass) return ParseText(Shortened(rest, kTrailerSize));
  if (frame_class == kStatusClass) return ParseStatus(rest);
  return IsLongDataClass(frame_class) ? ParseLongData(frame) : Reply{};
}

}  // namespace ov410::uhfserial
