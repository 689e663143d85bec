#include "uhfmodule/inventory_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace ov410::uhfmodule {
namespace {

struct Expected {
  std::size_t length = 0;
  int read_count = 0;
  std::int64_t last_read_time = 0;
};

void ExpectTable(const InventoryTable& table, const std::map<TagRecord::Key, Expected>& model) {
  ASSERT_EQ(table.size(), static_cast<int>(model.size()));
  int index = 0;
  for (const auto& [key, expected] : model) {
    const TagRecord* record = table.At(index++);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->key, key);
    EXPECT_EQ(record->length, expected.length);
    EXPECT_EQ(record->read_count, expected.read_count);
    EXPECT_EQ(record->last_read_time, expected.last_read_time);
  }
  EXPECT_EQ(table.At(-1), nullptr);
  EXPECT_EQ(table.At(index), nullptr);
}

// Reads of many tags, new and seen before, of lengths that fill up to the same key, with the table
// read back by index now and then: it stays ordered by key with one record for each.
TEST(InventoryTableTest, KeepsOneOrderedRecordForEachKeyWhateverTheOrderOfReads) {
  std::mt19937 random(210);
  InventoryTable table;
  std::map<TagRecord::Key, Expected> model;
  for (int read = 0; read < 20'000; ++read) {
    Bytes id(std::uniform_int_distribution<std::size_t>(0, 140)(random) % 20, 0);
    for (auto& byte : id) byte = random() % 3 == 0 ? 0 : random() % 4;
    if (random() % 50 == 0) id.resize(200, 0xF0);
    table.InsertTag(id, read);

    TagRecord::Key key{};
    const std::size_t length = std::min(id.size(), key.size());
    std::copy_n(id.begin(), length, key.begin());
    Expected& expected = model[key];
    expected = {.length = length, .read_count = expected.read_count + 1, .last_read_time = read};

    if (read % 1500 == 0) ExpectTable(table, model);
    if (read % 700 == 0) {
      const int index = random() % table.size();
      EXPECT_EQ(table.At(index)->key, std::next(model.begin(), index)->first);
    }
  }
  ExpectTable(table, model);

  table.Clear();
  model.clear();
  ExpectTable(table, model);
  table.InsertTag(Bytes{1, 2}, 7);
  model[TagRecord::Key{1, 2}] = {.length = 2, .read_count = 1, .last_read_time = 7};
  ExpectTable(table, model);
}

// Tags whose IDs begin alike for more than 16 bytes, as long EPCs of one batch do, read in no order
// and each read back by index as soon as it is new.
TEST(InventoryTableTest, OrdersIdsThatDifferOnlyFarIn) {
  InventoryTable table;
  std::map<TagRecord::Key, Expected> model;
  for (int read = 0; read < 1'000; ++read) {
    const int serial = read * 397 % 1'000;
    Bytes id(16 + serial % 3, 0x30);
    id.push_back(serial / 256);
    id.push_back(serial % 256);
    table.InsertTag(id, read);

    TagRecord::Key key{};
    std::ranges::copy(id, key.begin());
    model[key] = {.length = id.size(), .read_count = 1, .last_read_time = read};
    const auto place = model.find(key);
    const TagRecord* record = table.At(std::distance(model.begin(), place));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->key, key);
  }
  ExpectTable(table, model);
}

}  // namespace
}  // namespace ov410::uhfmodule
