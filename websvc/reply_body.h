// Turns the body of a reply into text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/text.h"

namespace ov410::websvc {

// The most bytes that a reply may have, as it arrives and when it is inflated.
inline constexpr std::size_t kLargestReply = 256 * 1024 * 1024;

// A plain body is UTF-8.
WideString Utf8ToWide(std::string_view body);

// A compressed body is gzip over the ANSI code page. Throws TlvxError if it cannot be inflated.
WideString GzipToWide(std::string_view body);

}  // namespace ov410::websvc
