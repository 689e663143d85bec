// Finds the result sets in a reply:
//
//   PARAMCOUNT, the number of sets; and for each set
//   RECORDCOUNT, FIELDCOUNT, a NAME for each field, and an F for each field of each record.
//
// Whatever lies between these elements is skipped.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "websvc/reply_body.h"
#include "websvc/text_search.h"

namespace ov410::websvc {

// Where the bytes of a name or a value lie in the reply, in 32 bits: where they begin, and how many
// they are if they are few, as most are. Those of a longer one end where its element is closed,
// which is found again when it is taken.
class ContentSpan {
 public:
  ContentSpan() = default;  // Only as room for one.
  ContentSpan(std::size_t start, std::size_t length)
      : packed_(static_cast<std::uint32_t>(start << kLengthBits | std::min(length, kLong))) {}

  std::size_t start() const { return packed_ >> kLengthBits; }

  // Nothing for a long one.
  std::optional<std::size_t> length() const {
    const std::size_t length = packed_ & kLong;
    return length == kLong ? std::nullopt : std::optional(length);
  }

 private:
  static constexpr int kLengthBits = 4;
  static constexpr std::size_t kLong = (1 << kLengthBits) - 1;
  static_assert(kLargestReply <= std::size_t{1} << (32 - kLengthBits));

  std::uint32_t packed_;
};

// Spans in blocks that stay where they are: it grows without copying what it holds, and never has
// more room than one block beyond it.
class SpanList {
 public:
  void push_back(ContentSpan span) {
    if (size_ % kBlockSize == 0) blocks_.push_back(std::make_unique_for_overwrite<Block>());
    (*blocks_.back())[size_ % kBlockSize] = span;
    ++size_;
  }

  ContentSpan operator[](std::size_t index) const {
    return (*blocks_[index / kBlockSize])[index % kBlockSize];
  }

  std::size_t size() const { return size_; }

 private:
  static constexpr std::size_t kBlockSize = 1024;
  using Block = std::array<ContentSpan, kBlockSize>;
  std::vector<std::unique_ptr<Block>> blocks_;
  std::size_t size_ = 0;
};

// One result set. All its names are there, but the values may end before its last record does.
struct SetLayout {
  int record_count = 0;           // m_nRecordCount
  int field_count = 0;            // m_nFieldCount
  std::uint32_t first_name = 0;   // In name_spans.
  std::uint32_t first_value = 0;  // In value_spans.
  std::uint32_t value_count = 0;
};

// It has entries only for what the reply holds, however much more its counts claim. They are kept
// in lists that grow without a second copy.
struct ReplyLayout {
  int set_count = 0;
  std::deque<SetLayout> sets;
  // Where the names and values lie in the reply. They stand for the client's m_lpFieldName and
  // m_lpData: a text is made of the reply's bytes when it is asked for.
  SpanList name_spans;   // The sets' field names, one set after another.
  SpanList value_spans;  // The sets' values, record by record.
};

// The bytes of a name or a value. Those of a long one end at the first closing tag after their
// start, as the parse found.
inline std::string_view ContentAt(std::string_view reply, ContentSpan span,
                                  std::string_view end_tag) {
  const std::size_t start = span.start();
  if (const auto length = span.length()) return reply.substr(start, *length);
  return reply.substr(start, FindTag(reply, end_tag, start) - start);
}

inline std::string_view NameAt(std::string_view reply, ContentSpan span) {
  return ContentAt(reply, span, "</NAME>");
}

inline std::string_view ValueAt(std::string_view reply, ContentSpan span) {
  return ContentAt(reply, span, "</F>");
}

// Nothing if a field has no name or an element is never closed. Takes time in proportion to the
// length of the reply.
std::optional<ReplyLayout> ParseResultSets(const ReplyBody& reply);

}  // namespace ov410::websvc
