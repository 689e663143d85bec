// Finds the result sets in the text of a reply:
//
//   PARAMCOUNT, the number of sets; and for each set
//   RECORDCOUNT, FIELDCOUNT, a NAME for each field, and an F for each field of each record.
//
// Whatever lies between these elements is skipped.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "common/text.h"

namespace ov410::websvc {

// Where a name or a value lies in the reply.
struct TextSpan {
  std::uint32_t start = 0;
  std::uint32_t length = 0;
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
// in deques, which grow without a second copy.
struct ReplyLayout {
  int set_count = 0;
  std::deque<SetLayout> sets;
  // Where the names and values lie in the reply. They stand for the client's m_lpFieldName and
  // m_lpData: a text is taken from the reply when it is asked for.
  std::deque<TextSpan> name_spans;   // The sets' field names, one set after another.
  std::deque<TextSpan> value_spans;  // The sets' values, record by record.
};

// Nothing if a field has no name or an element is never closed. Takes time in proportion to the
// length of the reply.
std::optional<ReplyLayout> ParseResultSets(WideView reply);

}  // namespace ov410::websvc
