// The parser, the cursor and the getters.

#include <climits>
#include <functional>

#include "tests/websvc/client_test.h"

namespace ov410::test {
namespace {

// The first two texts follow moves between sets, the last two moves between records. They are
// compared after conversion to UTF-8.
const std::string kBeyondLastSet = "결과셋의 수를 초과하였습니다.";
const std::string kBeforeFirstSet = "결과셋의 BOF를 넘었습니다.";
const std::string kBeyondLastRecord = "레코드셋의 수를 넘었습니다.";
const std::string kBeforeFirstRecord = "레코드셋의 BOF를 넘었습니다.";

// The content goes in unescaped, so a test can put bare markup such as "<b>" or "<RECORDCOUNT>"
// into a field.
std::string Element(const std::string& name, const std::string& content) {
  return "<" + name + ">" + content + "</" + name + ">";
}

// The count is text, so that a test can claim numbers that are signed, padded or too large for an
// int.
std::string Sets(const std::string& count) { return Element("PARAMCOUNT", count); }

// The record count is whatever the caller claims, while the field count is the true number of
// names. The values run record by record and need not match the claim: with two names, "1", "2",
// "3" fill record 0 and the first field of record 1.
std::string Set(const std::string& records, const std::vector<std::string>& names,
                const std::vector<std::string>& values = {}) {
  std::string set =
      Element("RECORDCOUNT", records) + Element("FIELDCOUNT", std::to_string(names.size()));
  for (const auto& name : names) set += Element("NAME", name);
  for (const auto& value : values) set += Element("F", value);
  return set;
}

class ResultSets : public ClientTest {
 protected:
  static std::string DataError() { return Utf8(tlvxDATA_GetError(kId)); }

  static std::string Value(int set, int record, int field) {
    return Utf8(tlvxDATA_GetFieldAtRs(kId, set, record, field));
  }

  // Such as "[A,B|1,2|3,4][C]": for each set the names, then the records.
  static std::string Content() {
    // Record -1 stands for the names, so a set without records still shows them. A negative record
    // count would skip even the opening bracket; that a claim of -3 gives "[A]" therefore shows
    // that it counts as 0. The cursor is not moved.
    std::string content;
    for (int set = 0; set < tlvxDATA_GetResultSetCount(kId); ++set) {
      for (int record = -1; record < tlvxDATA_GetRecordCountAt(kId, set); ++record) {
        content += record < 0 ? "[" : "|";
        for (int field = 0; field < tlvxDATA_GetFieldCountAt(kId, set); ++field) {
          if (field > 0) content += ",";
          content += record < 0 ? Utf8(tlvxDATA_GetFieldNameAt(kId, set, field))
                                : Value(set, record, field);
        }
      }
      content += "]";
    }
    return content;
  }

  // One move of the cursor, with the set number and the field text expected after it.
  struct Step {
    std::function<int(int)> move;
    int set;
    std::string value;
    std::string error{};  // Empty if the move leaves it as it was.
  };

  // Binds the target, so that a move with two arguments fits into a Step beside those that take
  // only the id.
  static std::function<int(int)> ToSet(int set) {
    return [=](int id) { return tlvxDATA_MoveResultSet(id, set); };
  }

  static std::function<int(int)> ToRecord(int record) {
    return [=](int id) { return tlvxDATA_MoveRecordSet(id, record); };
  }

  // Makes the moves in order, each from where the last one stopped. Every move must return 1, even
  // one that goes beyond an end. The error is carried from step to step, since a later move that
  // succeeds does not clear it; it starts empty, so no move may have failed before the walk.
  static void ExpectWalk(const std::vector<Step>& steps) {
    std::string error;
    for (const Step& step : steps) {
      // The step's number comes from its address within the vector, so the loop must take the
      // steps by reference.
      SCOPED_TRACE("step " + std::to_string(&step - steps.data()));
      if (!step.error.empty()) error = step.error;
      EXPECT_EQ(step.move(kId), 1);
      EXPECT_EQ(tlvxDATA_GetResultSet(kId), step.set);
      EXPECT_EQ(Field(), step.value);
      EXPECT_EQ(DataError(), error);
    }
  }
};

TEST_F(ResultSets, HoldWhatTheReplyHolds) {
  // Each pair is a reply's sets and the Content() they make. Numbers are read past leading space
  // and up to the first other character: " +1 " is 1 and "\n2 rows" is 2. Texts are neither
  // trimmed nor decoded, so "&lt;" stays as it is. Three values for three records of two fields
  // give "|1,2|3,|,".
  const std::pair<std::string, std::string> kCases[] = {
      {"", ""},
      {Sets("-2") + Set("1", {"A"}, {"1"}), ""},
      {Sets("2") + Set("0", {"A", "B"}) + Set("1", {"C"}, {"1"}), "[A,B][C|1]"},
      {Sets(" +1 ") + Set("\n2 rows", {"A", ""}, {"", " x ", "&lt;", "<b>"}), "[A,|, x |&lt;,<b>]"},
      {Sets("1") + Set("-3", {"A"}, {"1"}), "[A]"},
      {Sets("1") + Set("2", {}), "[||]"},
      {Sets("1") + "<FIELDCOUNT>1</FIELDCOUNT><NAME>A</NAME>", "[A]"},
      // What is not claimed, and what lies between the elements, is skipped.
      {Sets("1") + Set("1", {"A"}, {"1", "2"}) + Set("1", {"B"}, {"3"}), "[A|1]"},
      {Sets("1") + Set("2", {"A"}) + "</F><R><F k='1'>0</F><F>1</F></R>\n<F>2</F>", "[A|1|2]"},
      {Sets("2") + Set("2", {"A"}, {"<RECORDCOUNT>", "2"}) + Set("0", {"B"}),
       "[A|<RECORDCOUNT>|2][B]"},
      // What is claimed but missing is empty.
      {Sets("1") + Set("3", {"A", "B"}, {"1", "2", "3"}), "[A,B|1,2|3,|,]"},
      {Sets("2") + Set("2", {"A"}, {"1"}) + Set("1", {"B"}, {"2"}), "[A|1|][B|2]"},
      {Sets("3") + Set("1", {"A"}, {"1"}), "[A|1][][]"},
  };
  for (const auto& [sets, content] : kCases) {
    SCOPED_TRACE(sets);
    EXPECT_EQ(Select(sets), 1);
    EXPECT_EQ(Content(), content);
    EXPECT_EQ(DataError(), "");
  }
}

TEST_F(ResultSets, AreAllDroppedWhenANameOrACloseTagIsMissing) {
  // The first set is whole, so a count of 0 below shows that a fault in the second drops both. A
  // missing record value is only empty, but a missing name or an element left open fails the whole
  // reply.
  const std::string first = Sets("2") + Set("1", {"A"}, {"1"});
  for (const std::string& sets : {
           first + "<RECORDCOUNT>0</RECORDCOUNT><FIELDCOUNT>2147483647</FIELDCOUNT><NAME>B</NAME>",
           first + "<RECORDCOUNT>0</RECORDCOUNT><FIELDCOUNT>1</FIELDCOUNT><NAME>B",
           first + Set("1", {"B"}) + "</F><F>2",
           first + "<RECORDCOUNT>1",
           std::string("<PARAMCOUNT>1"),
       }) {
    SCOPED_TRACE(sets);
    // Leaves an earlier result in place, which the failed reply must remove as well. The failure
    // shows in DataError() alone, while Error() stays empty.
    ASSERT_EQ(Call(WithLength(OneValue("old"))), 1);
    EXPECT_EQ(Select(sets), 0);
    EXPECT_EQ(DataError(), "필드 파싱 에러");
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(tlvxDATA_GetResultSetCount(kId), 0);
    EXPECT_EQ(Value(0, 0, 0), "");
  }
}

TEST_F(ResultSets, ThatAreOnlyClaimedCostNothing) {
  // Were the rest of the reply searched for each set's missing elements, this would take minutes.
  constexpr int kBareSets = 50000;
  // The claim of twenty digits does not fit an int and is held at INT_MAX. Set 0 claims as many
  // records, but brings a single value.
  std::string sets = Sets("99999999999999999999") + Set("2147483647", {"A", "B", "C"}, {"1"});
  for (int i = 0; i < kBareSets; ++i) sets += "<RECORDCOUNT>7</RECORDCOUNT>";
  ASSERT_EQ(Select(sets), 1);

  EXPECT_EQ(Field(), "1");
  // 1431655765 * 3 + 1 = 4294967296. Cut to 32 bits this would be 0, the place of the only value,
  // and "1" would come back.
  EXPECT_EQ(Value(0, 1431655765, 1), "");  // Its index is 2^32.
  EXPECT_EQ(tlvxDATA_GetResultSetCount(kId), INT_MAX);
  EXPECT_EQ(tlvxDATA_GetRecordCount(kId), INT_MAX);
  // The bare sets have the numbers 1 to 50000. The next one is claimed by the count alone and has
  // no records.
  EXPECT_EQ(tlvxDATA_GetRecordCountAt(kId, kBareSets), 7);
  EXPECT_EQ(tlvxDATA_GetRecordCountAt(kId, kBareSets + 1), 0);
  ExpectWalk({
      {tlvxDATA_MoveLast, 0, ""},
      {tlvxDATA_MoveNext, 0, ""},
      {tlvxDATA_MoveLastResultSet, INT_MAX - 1, ""},
      {tlvxDATA_MoveNextResultSet, INT_MAX - 1, "", kBeyondLastSet},
  });
}

// Next and previous stop silently at the first and last record, while a move to a record's number
// beyond them stops there with an error. A move to a set that exists starts at its first record. A
// move beyond the sets keeps the record: from "a1", ToSet(3) stops in set 2, still at record 1,
// which is "c1".
TEST_F(ResultSets, CursorStopsAtEveryEnd) {
  ASSERT_EQ(Select(Sets("3") + Set("3", {"A"}, {"a0", "a1", "a2"}) + Set("0", {"B"}) +
                   Set("2", {"C"}, {"c0", "c1"})),
            1);
  ExpectWalk({
      {tlvxDATA_MovePrevious, 0, "a0"},
      {tlvxDATA_MoveNext, 0, "a1"},
      {tlvxDATA_MoveLast, 0, "a2"},
      {tlvxDATA_MoveNext, 0, "a2"},
      {tlvxDATA_MovePrevious, 0, "a1"},
      {tlvxDATA_MoveFirst, 0, "a0"},
      {ToRecord(3), 0, "a2", kBeyondLastRecord},
      {ToRecord(-1), 0, "a0", kBeforeFirstRecord},
      {ToRecord(1), 0, "a1"},
      // A move beyond the sets keeps the record's number.
      {tlvxDATA_MovePreviousResultSet, 0, "a1", kBeforeFirstSet},
      {ToSet(3), 2, "c1", kBeyondLastSet},
      {ToSet(-1), 0, "a1", kBeforeFirstSet},
      {tlvxDATA_MoveLastResultSet, 2, "c0"},
      {tlvxDATA_MoveNext, 2, "c1"},
      {tlvxDATA_MoveNextResultSet, 2, "c1", kBeyondLastSet},
      // In an empty set that number is -1.
      {tlvxDATA_MovePreviousResultSet, 1, ""},
      {ToSet(-1), 0, "", kBeforeFirstSet},
      {tlvxDATA_MoveNext, 0, "a0"},
      {ToSet(1), 1, ""},
      {tlvxDATA_MoveNextResultSet, 2, "c0"},
      {tlvxDATA_MoveLast, 2, "c1"},
      {tlvxDATA_MoveFirstResultSet, 0, "a0"},
  });
}

// Without sets the set's number is -1 or 0, depending on the move: ToSet(0) and a move to the
// previous set leave 0, a move to the next or last set leaves -1. The field is empty either way.
TEST_F(ResultSets, CursorCopesWithoutAnySet) {
  ASSERT_EQ(Select(Sets("0")), 1);
  EXPECT_EQ(tlvxDATA_GetResultSet(kId), -1);
  ExpectWalk({
      {tlvxDATA_MoveLast, -1, ""},
      {tlvxDATA_MoveNext, -1, ""},
      {ToRecord(0), -1, "", kBeyondLastRecord},
      {ToSet(0), 0, "", kBeforeFirstSet},
      {tlvxDATA_MoveNextResultSet, -1, "", kBeyondLastSet},
      {tlvxDATA_MovePreviousResultSet, 0, "", kBeforeFirstSet},
      {tlvxDATA_MoveLastResultSet, -1, ""},
  });
  EXPECT_EQ(tlvxDATA_GetRecordCount(kId), -1);
}

TEST_F(ResultSets, GettersFindByCursorIndexAndName) {
  ASSERT_EQ(Select(Sets("2") + Set("1", {"Id"}, {"x"}) +
                   Set("2", {"이름", "Id", "Id"}, {"a", "b", "c", "d", "e", "f"})),
            1);
  // The cursor now stands in set 1 at record 1, which holds "d", "e", "f".
  tlvxDATA_MoveNextResultSet(kId);
  tlvxDATA_MoveNext(kId);

  EXPECT_EQ(tlvxDATA_GetRecordCount(kId), 2);
  EXPECT_EQ(tlvxDATA_GetFieldCount(kId), 3);
  EXPECT_EQ(Utf8(tlvxDATA_GetFieldName(kId, 0)), "이름");
  EXPECT_EQ(Field(2), "f");
  EXPECT_EQ(Utf8(tlvxDATA_GetFieldAtRow(kId, 0, 2)), "c");
  // Space around the name is ignored, and of two fields with one name the first is found: "e", not
  // "f".
  EXPECT_EQ(Utf8(tlvxDATA_GetFieldAtName(kId, u" Id\t")), "e");
  EXPECT_EQ(Utf8(tlvxDATA_GetFieldAtRowNm(kId, 0, u"Id")), "b");
  EXPECT_EQ(Utf8(tlvxDATA_GetFieldAtAll(kId, 0, 0, u"Id")), "x");
  // A text that a getter returned can be passed back in as a name.
  EXPECT_EQ(Utf8(tlvxDATA_GetFieldAtName(kId, tlvxDATA_GetFieldName(kId, 0))), "d");

  // Names are compared with their case, and a null name finds nothing.
  EXPECT_EQ(Utf8(tlvxDATA_GetFieldAtName(kId, u"ID")), "");
  EXPECT_EQ(Utf8(tlvxDATA_GetFieldAtName(kId, nullptr)), "");
  // Set 0 has one record and one field, so 1 is already outside. The text is then empty, not null.
  for (const int outside : {-1, 1}) {
    EXPECT_EQ(Value(0, outside, 0), "");
    EXPECT_EQ(Value(0, 0, outside), "");
    EXPECT_EQ(Utf8(tlvxDATA_GetFieldNameAt(kId, 0, outside)), "");
  }
  // For a set outside, the counts are -1, which tells it from a set without records or fields.
  for (const int outside : {-1, 2}) {
    EXPECT_EQ(Value(outside, 0, 0), "");
    EXPECT_EQ(tlvxDATA_GetRecordCountAt(kId, outside), -1);
    EXPECT_EQ(tlvxDATA_GetFieldCountAt(kId, outside), -1);
  }
}

TEST_F(ResultSets, OutlastAnUpdateAndTheirTextOutlastsThem) {
  ASSERT_EQ(Call(WithLength("<RESULT/><RESULT></RESULT><PARAMKIND>PARAM</PARAMKIND>" + Sets("1") +
                            Set("2", {"A"}, {"first", "the second value"}))),
            1);
  // The update that follows must keep both the sets and this position, or the field read after it
  // would not be the second value.
  tlvxDATA_MoveNext(kId);
  EXPECT_EQ(Call(WithLength("<RESULT>OK</RESULT><PARAMKIND>UPDATE</PARAMKIND>" + Sets("0"))), 1);

  // The pointer must stay valid while its sets are replaced and freed and while another manager's
  // text is fetched.
  const WCHAR* text = tlvxDATA_GetField(kId, 0);
  EXPECT_EQ(Call(WithLength(OneValue("another"))), 1);
  EXPECT_EQ(tlvxFreeMemory(kId), 1);
  EXPECT_EQ(Utf8(tlvxGetError(tlvxCreateTlvxMgr())), "");
  EXPECT_EQ(Utf8(text), "the second value");
}

}  // namespace
}  // namespace ov410::test
