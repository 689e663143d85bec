#include "uhfmodule/inventory_table.h"

#include <algorithm>
#include <limits>

namespace ov410::uhfmodule {

void InventoryTable::InsertTag(ByteView id, std::int64_t time) {
  TagRecord::Key key{};
  const std::size_t length = std::min(id.size(), key.size());
  std::copy_n(id.begin(), length, key.begin());

  auto place = std::ranges::lower_bound(records_, key, {}, &TagRecord::key);
  if (place == records_.end() || (*place)->key != key) {
    place = records_.insert(place, std::make_unique<TagRecord>(TagRecord{.key = key}));
  }

  TagRecord& record = **place;
  record.length = length;
  record.last_read_time = time;
  if (record.read_count < std::numeric_limits<int>::max()) ++record.read_count;
}

const TagRecord* InventoryTable::At(int index) const {
  return index >= 0 && index < size() ? records_[index].get() : nullptr;
}

}  // namespace ov410::uhfmodule
