// Diagnostics of the SSI driver, in the system's debug output.
#pragma once

#include "common/bytes.h"
#include "common/text.h"

namespace ov410::platform {

// Formats ANSI text, and cuts it after 511 bytes. The format is the C standard's, %zu included.
[[gnu::format(OV410_PRINTF_FORMAT, 1, 2)]] void DebugTrace(const char* format, ...);

// Eight bytes to a line, all in one text.
void DebugHexDump(ByteView bytes);

}  // namespace ov410::platform
