#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/bytes.h"

namespace ov410::uhfmodule {

// Every read of a tag seen before looks at its record: the length, the count, the time and the
// key's first 40 bytes, which hold any EPC of up to 288 bits with its PC word and CRC. Aligned,
// they lie in one cache line of the record, where records of 152 bytes packed one after another
// would put most tags across two. That makes a large table's reads of known tags a tenth quicker,
// for a quarter more memory.
struct alignas(64) TagRecord {
  // The tag's PC word, EPC and CRC, cut to fit or filled up with zeros.
  using Key = std::array<std::uint8_t, 132>;

  ByteView id() const { return ByteView(key).first(length); }

  std::size_t length = 0;
  int read_count = 0;
  std::int64_t last_read_time = 0;
  Key key{};
};

// One record for each distinct key, in ascending order.
//
// A tag is found by a hash of its key, so a read costs the same however many tags the table holds.
// A new tag also takes its place in the order at once, in a run of at most 128 neighbours, so that
// neither the tag's arrival nor a read by index ever has to move much.
class InventoryTable {
 public:
  // Counts one read of the tag.
  void InsertTag(ByteView id, std::int64_t time);

  // Null for an index outside the table.
  const TagRecord* At(int index) const;

  int size() const { return static_cast<int>(record_count_); }
  void Clear();

 private:
  // A record, and what tells most keys apart from its key without a look at it.
  struct Slot {
    std::uint32_t number = 0;  // The record's index in `blocks_` and one more; 0 for none.
    std::uint32_t hash = 0;    // The key's.
  };

  TagRecord& RecordOf(const Slot& slot) const {
    const std::size_t index = slot.number - 1;
    std::byte* place = blocks_[index / kBlockSize]->bytes + index % kBlockSize * sizeof(TagRecord);
    return *std::launder(reinterpret_cast<TagRecord*>(place));
  }

  // The slot of the key in `slots_`: its record's, or the empty one where it would go.
  Slot& SlotOf(const TagRecord::Key& key, std::size_t significant, std::uint32_t hash);
  void Grow();

  // A record in the order. The key's first 16 bytes, read as two big-endian numbers, order almost
  // every pair of tags without a look at their records, and a run of entries is searched within a
  // few cache lines.
  struct Entry {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    const TagRecord* record = nullptr;
  };
  static Entry EntryOf(const TagRecord& record);
  static bool Less(const Entry& a, const Entry& b);
  void Order(const TagRecord& record);

  // In blocks that never move, one record after another as the tags are first read. A block's room
  // is written only as its records are made.
  static constexpr std::size_t kBlockSize = 256;
  struct Block {
    alignas(TagRecord) std::byte bytes[kBlockSize * sizeof(TagRecord)];
  };
  static_assert(std::is_trivially_destructible_v<TagRecord>, "a block forgets its records");
  std::vector<std::unique_ptr<Block>> blocks_;
  std::size_t record_count_ = 0;
  // Open addressing with linear probing, at most half full.
  std::vector<Slot> slots_;

  // The order, in runs of at most kLongestRun entries, each run after the one before it. The runs'
  // first entries lie beside each other, so that finding a key's run touches only them.
  static constexpr std::size_t kLongestRun = 128;
  std::vector<std::vector<Entry>> runs_;
  std::vector<Entry> run_firsts_;

  // How many entries the runs hold, as a Fenwick tree: counting one more and finding the run of an
  // index take a few steps, however many runs there are.
  class RunSizes {
   public:
    void Recount(const std::vector<std::vector<Entry>>& runs);
    void CountOneMore(std::size_t run);
    // The run that holds the entry of the index, and where in the run it is.
    std::pair<std::size_t, std::size_t> Find(std::size_t index) const;
    void Clear() { tree_.clear(); }

   private:
    std::vector<std::uint32_t> tree_;
  };
  RunSizes run_sizes_;
};

}  // namespace ov410::uhfmodule
