// The modem command that asks for the subscriber number, and what comes back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "common/text.h"

namespace ov410::platform {

inline constexpr std::string_view kPhoneNumberCommand = "AT$PHONENUM?\r";

// Whether the bytes begin with that command, in either case.
bool IsPhoneNumberEcho(ByteView bytes);

// The field that ends at the answer's last comma; nothing if it has none.
std::optional<WideString> PhoneNumberIn(ByteView answer);

}  // namespace ov410::platform
