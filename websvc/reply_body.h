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

// An inflated body is in the ANSI code page.
WideString AnsiToWide(std::string_view body);

// Turns a plain body into text as it arrives, so that the body is never held whole beside its text.
class Utf8Decoder {
 public:
  // The text gets room for so many bytes at once.
  explicit Utf8Decoder(std::size_t announced_size) { text_.reserve(announced_size); }

  // Converts what has come so far, but for a character that the next bytes may go on with.
  void Append(std::string_view bytes);

  WideString Finish() &&;

 private:
  void Convert(std::string_view bytes);

  std::string unconverted_;
  WideString text_;
};

// A compressed body is gzip over the ANSI code page. Throws TlvxError if it cannot be inflated. The
// body is let go of before its text is made.
WideString GzipToWide(std::string body);

}  // namespace ov410::websvc
