#include "uhfmodule/inventory_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

namespace ov410::uhfmodule {
namespace {

constexpr std::size_t kFirstSlotCount = 64;

std::size_t SignificantLength(const TagRecord::Key& key, std::size_t length) {
  while (length > 0 && key[length - 1] == 0) --length;
  return length;
}

// Of the key's significant bytes, so that keys that are equal hash alike.
std::uint32_t HashOf(const TagRecord::Key& key, std::size_t significant) {
  std::uint64_t hash = 0xCBF2'9CE4'8422'2325;  // FNV-1a, a word at a time.
  std::size_t at = 0;
  for (std::uint64_t word; at + sizeof word <= significant; at += sizeof word) {
    std::memcpy(&word, key.data() + at, sizeof word);
    hash = (hash ^ word) * 0x0000'0100'0000'01B3;
  }
  for (; at < significant; ++at) hash = (hash ^ key[at]) * 0x0000'0100'0000'01B3;
  return static_cast<std::uint32_t>(hash ^ hash >> 32);
}

bool KeyLess(const TagRecord* a, const TagRecord* b) { return a->key < b->key; }

}  // namespace

void InventoryTable::InsertTag(ByteView id, std::int64_t time) {
  TagRecord::Key key{};
  const std::size_t length = std::min(id.size(), key.size());
  std::copy_n(id.begin(), length, key.begin());

  if (2 * (record_count_ + 1) > slots_.size()) Grow();
  const std::size_t significant = SignificantLength(key, length);
  const std::uint32_t hash = HashOf(key, significant);
  Slot& slot = SlotOf(key, significant, hash);
  if (slot.number == 0) {
    const std::size_t place = record_count_ % kBlockSize;
    if (place == 0) blocks_.push_back(std::make_unique_for_overwrite<Block>());
    new (blocks_.back()->bytes + place * sizeof(TagRecord)) TagRecord{.key = key};
    slot = {.number = static_cast<std::uint32_t>(++record_count_), .hash = hash};
    unordered_.push_back(&RecordOf(slot));
  }

  TagRecord& record = RecordOf(slot);
  record.length = length;
  record.last_read_time = time;
  if (record.read_count < std::numeric_limits<int>::max()) ++record.read_count;
}

const TagRecord* InventoryTable::At(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  if (!unordered_.empty()) {
    std::ranges::sort(unordered_, KeyLess);
    const auto middle = ordered_.insert(ordered_.end(), unordered_.begin(), unordered_.end());
    std::inplace_merge(ordered_.begin(), middle, ordered_.end(), KeyLess);
    unordered_.clear();
  }
  return ordered_[index];
}

void InventoryTable::Clear() {
  ordered_.clear();
  unordered_.clear();
  slots_.clear();
  blocks_.clear();
  record_count_ = 0;
}

InventoryTable::Slot& InventoryTable::SlotOf(const TagRecord::Key& key, std::size_t significant,
                                             std::uint32_t hash) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.number == 0) return slot;
    // Beyond their significant lengths, both keys are zeros.
    const TagRecord& record = RecordOf(slot);
    if (slot.hash == hash && SignificantLength(record.key, record.length) == significant &&
        std::equal(key.begin(), key.begin() + significant, record.key.begin())) {
      return slot;
    }
  }
}

void InventoryTable::Grow() {
  std::vector<Slot> old =
      std::exchange(slots_, std::vector<Slot>(std::max(kFirstSlotCount, 2 * slots_.size())));
  // Every key is distinct, so only empty slots need be looked for.
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.number == 0) continue;
    std::size_t at = slot.hash & mask;
    while (slots_[at].number != 0) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

}  // namespace ov410::uhfmodule
