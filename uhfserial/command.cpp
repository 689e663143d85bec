#include "uhfserial/command.h"

#include <algorithm>

#include "common/hex.h"
#include "common/text.h"
#include "uhfserial/frame.h"

namespace ov410::uhfserial {
namespace {

constexpr int kLowestUsableCharge = 10;

}  // namespace

Command::Command(Class command_class, int letter)
    : payload_{command_class, static_cast<char>(letter)},
      sequel_(command_class == kSetting ? kPauseAndConfirm : kNothing) {}

Command& Command::Character(int character) {
  return Argument(std::string(1, static_cast<char>(character)));
}

Command& Command::Decimal(DWORD number) { return Argument(std::to_string(number)); }

Command& Command::Word(unsigned word) { return Argument(Format("%04x", word)); }

Command& Command::HexText(const WCHAR* text) {
  // A text that reaches this limit is too long for a frame already.
  const WideView digits = TextAt(text, kMaxHostPayload);
  const auto is_digit = [](WCHAR digit) { return HexDigitValue(digit).has_value(); };
  if (digits.empty() || !std::ranges::all_of(digits, is_digit)) malformed_ = true;
  return Argument(std::string(digits.begin(), digits.end()));
}

Command& Command::NeedsBattery() {
  return Add({true, {.battery_percent = kLowestUsableCharge}, kLowBattery});
}

Command& Command::NeedsFirmware(int level) {
  return Add({true, {.firmware = level}, "Not Supported"});
}

Command& Command::NeedsMemory(bool in_range, int firmware_level) {
  return Add({in_range, {.firmware = firmware_level}, "Memory Overrun"});
}

Command& Command::Needs(bool within_limit) { return Add({within_limit, {}, ""}); }

Command& Command::Then(Sequel sequel) {
  sequel_ = sequel;
  return *this;
}

std::optional<Bytes> Command::Frame() const {
  if (malformed_ || payload_.size() > kMaxHostPayload) return std::nullopt;
  return EncodeFrame(AsBytes(payload_));
}

std::optional<std::string_view> Command::Refusal(const Conditions& conditions) const {
  for (const Gate& gate : gates_) {
    if (!gate.arguments_pass || conditions.firmware < gate.minimum.firmware ||
        conditions.battery_percent < gate.minimum.battery_percent) {
      return gate.refusal;
    }
  }
  return std::nullopt;
}

Command& Command::Argument(std::string_view text) {
  payload_.append(" ").append(text);
  return *this;
}

Command& Command::Add(const Gate& gate) {
  gates_.push_back(gate);
  return *this;
}

}  // namespace ov410::uhfserial
