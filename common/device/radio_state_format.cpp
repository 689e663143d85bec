#include "common/device/radio_state_format.h"
#include "common/text.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace ov410 {
namespace {

constexpr WCHAR kByteOrderMark = 0xFEFF;
constexpr WideView kOn = TEXT("1                   ");
constexpr WideView kOff = TEXT("0                   ");
constexpr WideView kLineEnd = TEXT("\r\n");
constexpr std::size_t kTextLength = 20;
constexpr std::size_t kLineLength = kTextLength + kLineEnd.size();

static_assert(kOn.size() == kTextLength && kOff.size() == kTextLength);

constexpr std::size_t OffsetOfLine(std::size_t index) {
  return sizeof kByteOrderMark + index * kLineLength * sizeof(WCHAR);
}

// As much of the line as the file holds.
WideString StoredLine(ByteView stored, std::size_t index) {
  const std::size_t end = std::min(OffsetOfLine(index + 1), stored.size());
  WideString line;
  for (std::size_t at = OffsetOfLine(index); at + sizeof(WCHAR) <= end; at += sizeof(WCHAR)) {
    line += ReadLittleEndian<std::uint16_t>(stored, at);
  }
  return line;
}

// A whole line is kept whatever it says, for it may be another program's.
WideView TextToKeep(WideView line) {
  if (line.size() == kLineLength && line.ends_with(kLineEnd)) return line.substr(0, kTextLength);
  return line.starts_with(kOn) ? kOn : kOff;
}

}  // namespace

std::size_t RadioRecord::RewrittenSize() const { return OffsetOfLine(rewritten_count); }

Bytes WithRadioState(ByteView stored, RadioRecord record, bool on) {
  WideString text(1, kByteOrderMark);
  for (std::size_t index = 0; index < record.rewritten_count; ++index) {
    if (index == record.index) {
      text += on ? kOn : kOff;
    } else {
      text += TextToKeep(StoredLine(stored, index));
    }
    text += kLineEnd;
  }
  Bytes bytes;
  for (const WCHAR character : text) AppendLittleEndian<std::uint16_t>(bytes, character);
  return bytes;
}

}  // namespace ov410
