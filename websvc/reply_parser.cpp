#include "websvc/reply_parser.h"

#include <utility>

#include "websvc/reply_body.h"
#include "websvc/text_search.h"

namespace ov410::websvc {
namespace {

constexpr std::string_view kName = "NAME";
constexpr std::string_view kValue = "F";

class Parser {
 public:
  explicit Parser(const ReplyBody& reply) : reply_(reply), bytes_(reply.bytes) {}

  std::optional<ReplyLayout> Parse() && {
    if (!ExtractCount(set_counts_, layout_.set_count)) return std::nullopt;
    while (MoreSetsClaimed() && (IsAhead(record_counts_) || IsAhead(field_counts_))) {
      if (!ExtractSet(layout_.sets.emplace_back())) return std::nullopt;
    }
    return std::move(layout_);
  }

 private:
  bool MoreSetsClaimed() const { return std::cmp_less(layout_.sets.size(), layout_.set_count); }

  bool IsAhead(ElementSearch& search) { return search.NextFrom(position_) != ElementSearch::kNone; }

  // A set that is short of values must not take those of the next one.
  bool IsValueAhead(bool more_sets) {
    const std::size_t end_of_set =
        more_sets ? record_counts_.NextFrom(position_) : ElementSearch::kNone;
    return values_.NextFrom(position_) < end_of_set;
  }

  bool ExtractSet(SetLayout& set) {
    if (!ExtractCount(record_counts_, set.record_count)) return false;
    if (!ExtractCount(field_counts_, set.field_count)) return false;

    set.first_name = layout_.name_spans.size();
    for (int field = 0; field < set.field_count; ++field) {
      if (!ExtractFieldText(names_, layout_.name_spans)) return false;
    }

    set.first_value = layout_.value_spans.size();
    const std::int64_t claimed = std::int64_t{set.record_count} * set.field_count;
    const bool more_sets =
        MoreSetsClaimed();  // The sets do not change while their values are read.
    for (; set.value_count < claimed && IsValueAhead(more_sets); ++set.value_count) {
      if (!ExtractFieldText(values_, layout_.value_spans)) return false;
    }
    return true;
  }

  // A count that is left out stays 0.
  bool ExtractCount(ElementSearch& search, int& count) {
    if (!IsAhead(search)) return true;
    const auto text = search.Extract(position_);
    if (text) count = ReadCount(reply_.TextOf(*text));
    return text.has_value();
  }

  bool ExtractFieldText(ElementSearch& search, SpanList& spans) {
    const auto text = search.Extract(position_);
    if (!text) return false;
    spans.push_back(ContentSpan(text->data() - bytes_.data(), text->size()));
    return true;
  }

  const ReplyBody& reply_;
  const std::string_view bytes_;
  std::size_t position_ = 0;
  ElementSearch set_counts_{bytes_, "PARAMCOUNT"};
  ElementSearch record_counts_{bytes_, "RECORDCOUNT"};
  ElementSearch field_counts_{bytes_, "FIELDCOUNT"};
  ElementSearch names_{bytes_, kName};
  ElementSearch values_{bytes_, kValue};
  ReplyLayout layout_;
};

}  // namespace

std::optional<ReplyLayout> ParseResultSets(const ReplyBody& reply) { return Parser(reply).Parse(); }

}  // namespace ov410::websvc
