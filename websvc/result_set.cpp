#include "websvc/result_set.h"

#include <algorithm>
#include <new>
#include <utility>

#include "common/text.h"
#include "websvc/errors.h"
#include "websvc/text_search.h"

namespace ov410::websvc {
namespace {

constexpr WideView kParseFailed = TEXT("필드 파싱 에러");
constexpr WideView kBeyondLastSet = TEXT("결과셋의 수를 초과하였습니다.");
constexpr WideView kBeforeFirstSet = TEXT("결과셋의 BOF를 넘었습니다.");
constexpr WideView kBeyondLastRecord = TEXT("레코드셋의 수를 넘었습니다.");
constexpr WideView kBeforeFirstRecord = TEXT("레코드셋의 BOF를 넘었습니다.");

}  // namespace

bool TlvxResultSet::Parse(ReplyBody reply) {
  try {
    if (auto layout = ParseResultSets(reply)) {
      layout_ = std::move(*layout);
      reply_ = std::move(reply);
      MoveFirstResultSet();
      return true;
    }
    error_text_ = kParseFailed;
  } catch (const std::bad_alloc&) {
    error_text_ = kOutOfMemoryText;
  }
  return false;
}

void TlvxResultSet::MoveFirstResultSet() {
  current_set_ = HasSet(0) ? 0 : -1;
  MoveFirst();
}

void TlvxResultSet::MoveLastResultSet() {
  current_set_ = SetCount() - 1;
  MoveFirst();
}

void TlvxResultSet::MoveNextResultSet() {
  if (HasSet(current_set_ + 1)) return MoveResultSet(current_set_ + 1);
  current_set_ = SetCount() - 1;
  error_text_ = kBeyondLastSet;
}

void TlvxResultSet::MovePreviousResultSet() { MoveResultSet(current_set_ - 1); }

void TlvxResultSet::MoveResultSet(int set) {
  if (HasSet(set)) {
    current_set_ = set;
    MoveFirst();
  } else if (set < 0 || SetCount() == 0) {
    current_set_ = 0;
    error_text_ = kBeforeFirstSet;
  } else {
    current_set_ = SetCount() - 1;
    error_text_ = kBeyondLastSet;
  }
}

void TlvxResultSet::MoveFirst() { current_record_ = std::min(0, LastRecord()); }

void TlvxResultSet::MoveLast() { current_record_ = LastRecord(); }

void TlvxResultSet::MoveNext() { current_record_ = std::min(current_record_ + 1, LastRecord()); }

void TlvxResultSet::MovePrevious() { current_record_ = std::max(current_record_ - 1, 0); }

void TlvxResultSet::MoveRecordSet(int record) {
  if (record < 0) {
    current_record_ = 0;
    error_text_ = kBeforeFirstRecord;
  } else if (record > LastRecord()) {
    current_record_ = LastRecord();
    error_text_ = kBeyondLastRecord;
  } else {
    current_record_ = record;
  }
}

int TlvxResultSet::RecordCount(int set) const {
  return HasSet(set) ? LayoutOf(set).record_count : -1;
}

int TlvxResultSet::FieldCount(int set) const {
  return HasSet(set) ? LayoutOf(set).field_count : -1;
}

int TlvxResultSet::FieldNamed(int set, WideView name) const {
  name = Trimmed(name);
  WideString field_name;
  for (int field = 0, count = FieldCount(set); field < count; ++field) {
    FieldNameInto(set, field, field_name);
    if (field_name == name) return field;
  }
  return -1;
}

void TlvxResultSet::FieldNameInto(int set, int field, WideString& text) const {
  const SetLayout& layout = LayoutOf(set);
  if (field < 0 || field >= layout.field_count) return text.clear();
  reply_.TextOf(NameAt(reply_.bytes, layout_.name_spans[layout.first_name + field]), text);
}

void TlvxResultSet::ValueInto(int set, int record, int field, WideString& text) const {
  const SetLayout& layout = LayoutOf(set);
  const std::int64_t index = std::int64_t{record} * layout.field_count + field;
  if (record < 0 || field < 0 || field >= layout.field_count || index >= layout.value_count) {
    return text.clear();
  }
  reply_.TextOf(ValueAt(reply_.bytes, layout_.value_spans[layout.first_value + index]), text);
}

}  // namespace ov410::websvc
