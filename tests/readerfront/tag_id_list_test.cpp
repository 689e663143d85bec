#include "readerfront/tag_id_list.h"

#include <set>

#include "common/hex.h"

#include "tests/support/terminal_test.h"

namespace ov410::readerfront {
namespace {

// IDs of every length the list keeps, and then some, that differ from one another only in one byte
// at the start, the middle or the end, so that nearly equal IDs meet in one table.
std::vector<Bytes> NearlyEqualIds() {
  std::vector<Bytes> ids;
  for (std::size_t length = 0; length <= 66; ++length) {
    for (const std::size_t place : {std::size_t{0}, length / 2, length - 1}) {
      for (int value = 0; value < (length == 0 ? 1 : 40); ++value) {
        Bytes id(length, 0x30);
        if (length > 0) id[place] = static_cast<std::uint8_t>(value);
        ids.push_back(id);
      }
    }
  }
  return ids;
}

TEST(TagIdListTest, SaysSeenExactlyForTheIdsAddedBeforeAsItGrows) {
  TagIdList list;
  std::set<Bytes> kept;
  const std::vector<Bytes> ids = NearlyEqualIds();
  for (int round = 0; round < 2; ++round) {
    for (const Bytes& id : ids) {
      const bool seen = kept.contains(id);
      ASSERT_EQ(list.SeenOrAdd(id), seen) << ToHex(id, " ") << " in round " << round;
      if (id.size() <= 64) kept.insert(id);
    }
  }
  ASSERT_GT(kept.size(), 1000u);  // Past the first few sizes of the table.
}

TEST(TagIdListTest, NeverKeepsAnIdOfMoreThan64Bytes) {
  TagIdList list;
  const Bytes longest(64, 0xE2);
  const Bytes too_long(65, 0xE2);
  EXPECT_FALSE(list.SeenOrAdd(too_long));
  EXPECT_FALSE(list.SeenOrAdd(too_long));
  EXPECT_FALSE(list.SeenOrAdd(longest));
  EXPECT_TRUE(list.SeenOrAdd(longest));
}

TEST(TagIdListTest, ForgetsEveryIdWhenCleared) {
  TagIdList list;
  const std::vector<Bytes> ids = NearlyEqualIds();
  for (const Bytes& id : ids) list.SeenOrAdd(id);
  list.Clear();
  std::set<Bytes> kept;
  for (const Bytes& id : ids) {
    if (id.size() > 64) continue;
    ASSERT_EQ(list.SeenOrAdd(id), !kept.insert(id).second) << ToHex(id, " ");
  }
}

}  // namespace
}  // namespace ov410::readerfront
