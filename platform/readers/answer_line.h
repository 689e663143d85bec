#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text.h"

namespace ov410::platform {

// A line being received, one character for each byte. One that outgrows its capacity has no text
// until it is cleared, so that neither its head nor its tail can pass for an answer.
template <std::size_t kCapacity>
class AnswerLine {
 public:
  void Append(std::uint8_t byte) {
    if (size_ < kCapacity) characters_[size_] = byte;
    if (!overlong()) ++size_;
  }

  void Clear() { size_ = 0; }

  // Gives the text and starts a new line.
  WideString Take() {
    WideString taken(text());
    Clear();
    return taken;
  }

  bool begun() const { return size_ > 0; }
  bool overlong() const { return size_ > kCapacity; }
  WideView text() const { return {characters_.data(), overlong() ? 0 : size_}; }

 private:
  std::array<WCHAR, kCapacity> characters_{};
  std::size_t size_ = 0;
};

}  // namespace ov410::platform
