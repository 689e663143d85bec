#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "common/bytes.h"

namespace ov410::uhfmodule {

// Laid out so that a read of a tag with a short ID touches one cache line of its record.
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
// New tags wait apart until a record is asked for by its index, and then join the ordered ones in
// one merge.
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

  // Ordered by key, and those that have not joined them yet.
  mutable std::vector<const TagRecord*> ordered_;
  mutable std::vector<const TagRecord*> unordered_;
};

}  // namespace ov410::uhfmodule
