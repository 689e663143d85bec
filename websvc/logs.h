// The two text logs. What cannot be written is dropped.
#pragma once

#include <string_view>

#include "common/text.h"

namespace ov410::websvc {

// The time and the text, with no line end of its own.
void WriteLogLine(WideView text);

// The time, the text and a line end.
void WriteDebugLine(std::string_view text);

}  // namespace ov410::websvc
