#include "uhfmodule/inventory_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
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

// The first 16 bytes of a key, as InventoryTable::Entry holds them.
constexpr std::size_t kBytesInEntry = 16;

std::uint64_t BigEndianWord(const std::uint8_t* bytes) {
  std::uint64_t word = 0;
  for (int i = 0; i < 8; ++i) word = word << 8 | bytes[i];
  return word;
}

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
    Order(RecordOf(slot));
  }

  TagRecord& record = RecordOf(slot);
  record.length = length;
  record.last_read_time = time;
  if (record.read_count < std::numeric_limits<int>::max()) ++record.read_count;
}

const TagRecord* InventoryTable::At(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  const auto [run, place] = run_sizes_.Find(index);
  return runs_[run][place].record;
}

void InventoryTable::Clear() {
  runs_.clear();
  run_firsts_.clear();
  run_sizes_.Clear();
  slots_.clear();
  blocks_.clear();
  record_count_ = 0;
}

InventoryTable::Entry InventoryTable::EntryOf(const TagRecord& record) {
  return {.high = BigEndianWord(record.key.data()),
          .low = BigEndianWord(record.key.data() + 8),
          .record = &record};
}

bool InventoryTable::Less(const Entry& a, const Entry& b) {
  if (a.high != b.high) return a.high < b.high;
  if (a.low != b.low) return a.low < b.low;
  return std::memcmp(a.record->key.data() + kBytesInEntry, b.record->key.data() + kBytesInEntry,
                     TagRecord::Key().size() - kBytesInEntry) < 0;
}

// The key is new, and so unequal to every other.
void InventoryTable::Order(const TagRecord& record) {
  const Entry entry = EntryOf(record);
  if (runs_.empty()) {
    runs_.emplace_back().reserve(kLongestRun);
    run_firsts_.push_back(entry);
    run_sizes_.Recount(runs_);
  }
  // Less itself, where a pointer to it might not be inlined.
  constexpr auto less = [](const Entry& a, const Entry& b) { return Less(a, b); };
  // The last run that begins before the key, or the first.
  const auto after = std::ranges::upper_bound(run_firsts_, entry, less);
  const std::size_t number = std::max<std::ptrdiff_t>(after - run_firsts_.begin() - 1, 0);
  std::vector<Entry>& run = runs_[number];
  run.insert(std::ranges::upper_bound(run, entry, less), entry);
  run_firsts_[number] = run.front();
  if (run.size() < kLongestRun) return run_sizes_.CountOneMore(number);

  // Full: its second half becomes a run of its own.
  std::vector<Entry> second_half;
  second_half.reserve(kLongestRun);
  second_half.assign(run.begin() + kLongestRun / 2, run.end());
  run.resize(kLongestRun / 2);
  const auto place = static_cast<std::ptrdiff_t>(number + 1);
  run_firsts_.insert(run_firsts_.begin() + place, second_half.front());
  runs_.insert(runs_.begin() + place, std::move(second_half));
  run_sizes_.Recount(runs_);
}

void InventoryTable::RunSizes::Recount(const std::vector<std::vector<Entry>>& runs) {
  tree_.resize(runs.size());
  for (std::size_t run = 0; run < runs.size(); ++run) tree_[run] = runs[run].size();
  for (std::size_t node = 1; node <= tree_.size(); ++node) {
    const std::size_t parent = node + (node & -node);
    if (parent <= tree_.size()) tree_[parent - 1] += tree_[node - 1];
  }
}

void InventoryTable::RunSizes::CountOneMore(std::size_t run) {
  for (std::size_t node = run + 1; node <= tree_.size(); node += node & -node) ++tree_[node - 1];
}

std::pair<std::size_t, std::size_t> InventoryTable::RunSizes::Find(std::size_t index) const {
  std::size_t runs_before = 0;
  for (std::size_t step = std::bit_floor(tree_.size()); step > 0; step /= 2) {
    const std::size_t node = runs_before + step;
    if (node <= tree_.size() && tree_[node - 1] <= index) {
      runs_before = node;
      index -= tree_[node - 1];
    }
  }
  return {runs_before, index};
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
