// Keeps the body of a reply as its bytes, which become text a part at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"

namespace ov410::websvc {

// The most bytes that a reply may have, as it arrives and when it is inflated.
inline constexpr std::size_t kLargestReply = 256 * 1024 * 1024;

// The bytes of a reply and the code page of its text: UTF-8 for a plain body, the ANSI code page
// for an inflated one.
//
// A reply is read by its tags, whose bytes are all ASCII. In neither code page can a byte of ASCII
// be part of a character of more bytes: in UTF-8 those have no byte below 0x80, and in the ANSI
// code page none has a second byte below 0x41, which '<', '/' and '>' are. So the bytes between
// two tags become the very text that they make within the text of the whole reply, and the reply
// need never be turned into text whole but to be shown as an error.
struct ReplyBody {
  std::string bytes;
  UINT code_page = CP_UTF8;

  // Writes the text of a part of the bytes that begins and ends at a tag, or at an end of the
  // reply, into `text` in place of what it held.
  void TextOf(std::string_view part, WideString& text) const;

  WideString TextOf(std::string_view part) const {
    WideString text;
    TextOf(part, text);
    return text;
  }

  WideString Text() const { return TextOf(bytes); }
};

// Keeps a plain body as it arrives: in room for its announced size, or, when it announces none, in
// the pieces in which it comes, which are joined at its end into bytes of exactly its size.
class PlainBody {
 public:
  explicit PlainBody(std::size_t announced_size) : in_pieces_(announced_size == 0) {
    bytes_.reserve(announced_size);
  }

  void Append(std::string_view bytes);

  ReplyBody Finish() &&;

 private:
  const bool in_pieces_;
  std::string bytes_;
  std::vector<std::string> pieces_;
  std::size_t pieces_size_ = 0;
};

// A compressed body is gzip over the ANSI code page. Throws TlvxError if it cannot be inflated. The
// body is let go of as soon as it is inflated.
ReplyBody Inflated(std::string body);

}  // namespace ov410::websvc
