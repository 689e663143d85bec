#include "platform/control/phone_number_codec.h"

#include "common/text.h"

namespace ov410::platform {

bool IsPhoneNumberEcho(ByteView bytes) {
  return StartsWithIgnoringCase(ToWide(AsText(bytes)), ToWide(kPhoneNumberCommand));
}

std::optional<std::u16string> PhoneNumberIn(ByteView answer) {
  std::u16string text = ToWide(TextAt(AsText(answer).data(), answer.size()));
  const std::size_t last_comma = text.rfind(u',');
  if (last_comma == text.npos) return std::nullopt;
  text.resize(last_comma);
  const std::size_t comma_before = text.rfind(u',');
  return comma_before == text.npos ? text : text.substr(comma_before + 1);
}

}  // namespace ov410::platform
