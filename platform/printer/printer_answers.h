// Tells the printer's answers from the stripe reader's tracks, which share its port.
#pragma once

#include <ov410/ov410lib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "common/text.h"
#include "platform/readers/answer_line.h"

namespace ov410::platform {

inline constexpr std::size_t kLongestTrack = OV410_MSR_TEXT_SIZE - 1;

struct PowerAnswer {
  int state;  // As CheckPowerState gives it.
};

struct ImageAnswer {
  bool in_memory;
};

struct StripeTrack {
  WideString text;
};

using PrinterAnswer = std::variant<std::monostate, PowerAnswer, ImageAnswer, StripeTrack>;

class PrinterAnswerReader {
 public:
  // The answer that this byte completes, if any.
  PrinterAnswer Take(std::uint8_t byte);

  void DropLine() { line_.Clear(); }

 private:
  AnswerLine<kLongestTrack> line_;
};

}  // namespace ov410::platform
