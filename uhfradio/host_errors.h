// The errors that the radio reports: in full, and as the short texts that applications get.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/text.h"

namespace ov410::uhfradio {

inline constexpr std::string_view kNoAnswerText = "Tag failed to respond within timeout";
inline constexpr std::string_view kBadCrcText = "CRC was invalid";

std::string CommandErrorText(std::uint32_t status);
std::string TagErrorText(std::uint8_t code);
std::string MacErrorText(std::uint32_t code);

bool IsBadPassword(std::uint32_t mac_error);

// The short text; for an error that has none, the full one.
WideString MapHostErrorText(std::string_view text);

}  // namespace ov410::uhfradio
