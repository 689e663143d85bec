#pragma once

#include <optional>
#include <string>

#include "common/text.h"

namespace ov410::platform {

// Asks the modem, which must be powered and have COM8, for its subscriber number. Gives nothing if
// it names none or does not respond within five seconds, or if the port cannot be set up, which is
// also shown in a message box.
std::optional<WideString> AskModemForPhoneNumber();

}  // namespace ov410::platform
