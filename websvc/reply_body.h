// Turns the body of a reply into text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"

namespace ov410::websvc {

// The most bytes that a reply may have, as it arrives and when it is inflated.
inline constexpr std::size_t kLargestReply = 256 * 1024 * 1024;

// An inflated body is in the ANSI code page.
WideString AnsiToWide(std::string_view body);

// A plain body is UTF-8. Turns it into text as it arrives, so that the body is never held whole
// beside its text.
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

// Keeps a plain body of unknown size in the pieces in which it arrives, and turns it into text at
// its end, a piece at a time into a text of the size that it makes: the pieces are never copied
// together, and the text is written once.
class Utf8Gatherer {
 public:
  void Append(std::string_view bytes);

  WideString Finish() &&;

 private:
  void Keep(std::string piece);

  std::vector<std::string> pieces_;
  std::string unfinished_;
  std::size_t units_ = 0;  // As many as the pieces would make if they were well-formed UTF-8.
  std::size_t size_ = 0;
};

// A compressed body is gzip over the ANSI code page. Throws TlvxError if it cannot be inflated. The
// body is let go of before its text is made.
WideString GzipToWide(std::string body);

}  // namespace ov410::websvc
