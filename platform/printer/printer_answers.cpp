#include "platform/printer/printer_answers.h"

#include <string_view>
#include <utility>

#include "common/text.h"
#include "platform/control_bytes.h"

namespace ov410::platform {
namespace {

// The power states from 1 up. Each is a whole answer, without a line end.
constexpr std::string_view kPowerLetters = "OPB";

PrinterAnswer AnswerOfLine(WideString line) {
  if (line.empty()) return {};
  if (line.front() != kStx) return StripeTrack{std::move(line)};
  const auto flag = WideView(line).substr(1, 1);
  if (flag == TEXT("Y") || flag == TEXT("N")) return ImageAnswer{flag == TEXT("Y")};
  return {};
}

}  // namespace

PrinterAnswer PrinterAnswerReader::Take(std::uint8_t byte) {
  if (byte == kCr || byte == kEtx) return AnswerOfLine(line_.Take());
  const std::size_t letter = kPowerLetters.find(static_cast<char>(byte));
  if (!line_.begun() && letter != kPowerLetters.npos) {
    return PowerAnswer{static_cast<int>(letter) + 1};
  }
  line_.Append(byte);
  return {};
}

}  // namespace ov410::platform
