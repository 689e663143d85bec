#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "common/text.h"
#include "websvc/reply_body.h"
#include "websvc/reply_parser.h"

namespace ov410::websvc {

// The result sets of one reply and the cursor over them. It keeps the reply's bytes, of which a
// name or a value is made into text when it is asked for.
class TlvxResultSet {
 public:
  // Call it once. On failure there are no sets, and the error text says why.
  bool Parse(ReplyBody reply);

  // Why the parse failed, or which end a move last went beyond.
  WideView error_text() const { return error_text_; }

  // ---- The cursor. It may rest where there is nothing, as on record -1 of an empty set. ----

  int current_set() const { return current_set_; }
  int current_record() const { return current_record_; }

  void MoveFirstResultSet();
  void MoveLastResultSet();
  void MoveNextResultSet();
  void MovePreviousResultSet();
  void MoveResultSet(int set);

  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  void MoveRecordSet(int record);

  // ---- The content. What does not exist is -1 or the empty text. ----

  int SetCount() const { return layout_.set_count; }
  int RecordCount(int set) const;
  int FieldCount(int set) const;

  int FieldNamed(int set, WideView name) const;
  // A name or a value is written into `text` in place of what it held.
  void FieldNameInto(int set, int field, WideString& text) const;
  void ValueInto(int set, int record, int field, WideString& text) const;

  WideString FieldName(int set, int field) const {
    WideString text;
    FieldNameInto(set, field, text);
    return text;
  }

  WideString Value(int set, int record, int field) const {
    WideString text;
    ValueInto(set, record, field, text);
    return text;
  }

 private:
  bool HasSet(int set) const { return set >= 0 && set < SetCount(); }
  int LastRecord() const { return LayoutOf(current_set_).record_count - 1; }

  // That of an empty set for one that the reply does not hold.
  const SetLayout& LayoutOf(int set) const {
    static constexpr SetLayout kNoSet;
    return set >= 0 && std::cmp_less(set, layout_.sets.size()) ? layout_.sets[set] : kNoSet;
  }

  ReplyBody reply_;
  ReplyLayout layout_;
  WideView error_text_;
  int current_set_ = -1;
  int current_record_ = -1;
};

}  // namespace ov410::websvc
