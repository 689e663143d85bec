#include "platform/control/phone_number_codec.h"

#include "common/text.h"

namespace ov410::platform {

bool IsPhoneNumberEcho(ByteView bytes) {
  return StartsWithIgnoringCase(ToWide(AsText(bytes)), ToWide(kPhoneNumberCommand));
}

std::optional<WideString> PhoneNumberIn(ByteView answer) {
  WideString text = ToWide(TextAt(AsText(answer).data(), answer.size()));
  const std::size_t last_comma = text.rfind(TEXT(','));
  if (last_comma == text.npos) return std::nullopt;
  text.resize(last_comma);
  const std::size_t comma_before = text.rfind(TEXT(','));
  return comma_before == text.npos ? text : text.substr(comma_before + 1);
}

}  // namespace ov410::platform
