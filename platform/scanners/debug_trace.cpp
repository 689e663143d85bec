#include "platform/scanners/debug_trace.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "common/debug_output.h"
#include "common/hex.h"

namespace ov410::platform {

void DebugTrace(const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  DebugOutput(text);
}

void DebugHexDump(ByteView bytes) {
  constexpr std::size_t kBytesPerLine = 8;
  std::string text;
  while (!bytes.empty()) {
    const ByteView line = bytes.first(std::min(bytes.size(), kBytesPerLine));
    text += '\t' + ToHex(line, " ") + (line.size() < kBytesPerLine ? " \n" : "\n");
    bytes = bytes.subspan(line.size());
  }
  DebugOutput(text);
}

}  // namespace ov410::platform
