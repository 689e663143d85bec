// Finds the result sets in the text of a reply:
//
//   PARAMCOUNT, the number of sets; and for each set
//   RECORDCOUNT, FIELDCOUNT, a NAME for each field, and an F for each field of each record.
//
// Whatever lies between these elements is skipped.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "common/text.h"

namespace ov410::websvc {

// Where a name or a value lies in the reply.
struct TextSpan {
  std::uint32_t start = 0;
  std::uint32_t length = 0;
};

// Spans in blocks that stay where they are: it grows without copying what it holds, and never has
// more room than one block beyond it.
class SpanList {
 public:
  void push_back(TextSpan span) {
    if (size_ % kBlockSize == 0) {
      blocks_.push_back(std::make_unique_for_overwrite<TextSpan[]>(kBlockSize));
    }
    blocks_.back()[size_ % kBlockSize] = span;
    ++size_;
  }

  const TextSpan& operator[](std::size_t index) const {
    return blocks_[index / kBlockSize][index % kBlockSize];
  }

  std::size_t size() const { return size_; }

 private:
  static constexpr std::size_t kBlockSize = 256;
  std::vector<std::unique_ptr<TextSpan[]>> blocks_;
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
  // m_lpData: a text is taken from the reply when it is asked for.
  SpanList name_spans;   // The sets' field names, one set after another.
  SpanList value_spans;  // The sets' values, record by record.
};

// Nothing if a field has no name or an element is never closed. Takes time in proportion to the
// length of the reply.
std::optional<ReplyLayout> ParseResultSets(WideView reply);

}  // namespace ov410::websvc
