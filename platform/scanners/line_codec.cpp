#include "platform/scanners/line_codec.h"

#include <utility>

#include "common/text.h"
#include "platform/scanners/symbologies.h"

namespace ov410::platform {

bool AnnouncesCodeIdLetters(ByteView reply) {
  constexpr std::size_t kOptionsByte = 5;
  constexpr std::uint8_t kCodeIdOption = 0x10;
  return reply.size() > kOptionsByte && (reply[kOptionsByte] & kCodeIdOption);
}

Barcode Decode1DLine(ByteView line, bool code_id_letters) {
  const std::string_view ansi = AsText(line);
  Barcode barcode;
  barcode.text = ToWide(ansi.substr(0, ansi.find('\0')));
  if (code_id_letters && !barcode.text.empty()) {
    barcode.letter = barcode.text.front();
    barcode.text.erase(0, 1);
    barcode.name = SerialCodeIdName(barcode.letter.front(), barcode.text.size());
  }
  return barcode;
}

std::optional<Bytes> ScanLineReader::Add(std::uint8_t byte) {
  if (byte == kCr) {
    if (std::exchange(dropping_, false)) return std::nullopt;
    return std::exchange(line_, {});
  }
  if (line_.size() == kLongestLine) NoteGap();
  if (!dropping_) line_.push_back(byte);
  return std::nullopt;
}

void ScanLineReader::NoteGap() {
  if (!line_.empty()) dropping_ = true;
  line_.clear();
}

}  // namespace ov410::platform
