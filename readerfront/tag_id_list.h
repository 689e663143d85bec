#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/bytes.h"

namespace ov410::readerfront {

// The IDs that a reading has met so far, in one table that is searched from the ID's hash onward.
//
// A reading may meet a great many tags, and each report looks its ID up: so an ID that fits is kept
// whole in its slot, as two words that a lookup compares at once, and one lookup touches one slot,
// or a few next to each other.
class TagIdList {
 public:
  // Whether the ID was met before. One of more than 64 bytes is not kept, and so is always new.
  bool SeenOrAdd(ByteView id) {
    if (id.size() > kLongestId) return false;
    if (slots_.empty()) Resize(kFirstCapacity);
    const Key key = KeyOf(id);
    const std::size_t mask = slots_.size() - 1;
    auto index = static_cast<std::size_t>(key.hash >> shift_);
    for (;; index = (index + 1) & mask) {
      const Slot& slot = slots_[index];
      if (slot.head == key.slot.head && ((slot.tail ^ key.slot.tail) & key.tail_mask) == 0) {
        if (id.size() <= kRoomInSlot || EndMatches(slot, id)) return true;
      } else if (slot.head == 0) {
        break;
      }
    }
    Keep(slots_[index], key, id);
    if (++count_ * kLoadDenominator > slots_.size() * kLoadNumerator) Grow();
    return false;
  }

  void Clear() {
    slots_.clear();
    long_ends_.clear();
    count_ = 0;
  }

 private:
  static_assert(std::endian::native == std::endian::little, "the slots are filled by shifting");

  static constexpr std::size_t kLongestId = 64;
  static constexpr std::size_t kFirstCapacity = 256;  // A power of two, as every capacity.
  // The most of the slots that may be taken. A fuller table is searched longer, a larger one
  // spills from the caches sooner.
  static constexpr std::size_t kLoadNumerator = 7;
  static constexpr std::size_t kLoadDenominator = 8;

  // 16 bytes, four to a cache line. The head holds the length plus one (0 in a free slot) in its
  // low byte and the ID's first 7 bytes above it. For an ID of up to 15 bytes the tail holds the
  // rest, zero-padded, so that two IDs are equal when their slots are. A longer ID keeps its hash
  // in the tail's low half and, in the high half, where the rest of it lies among the long ends.
  struct Slot {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
  };
  static constexpr std::size_t kRoomInSlot = 15;
  static constexpr std::size_t kStartInHead = 7;
  static constexpr std::uint64_t kHashOfLongId = 0xFFFF'FFFF;

  // An ID as its slot would hold it, and where its search begins.
  struct Key {
    Slot slot;
    std::uint64_t tail_mask;  // The bits of the tail that the ID decides.
    std::uint64_t hash;
  };

  // The bytes as they lie in memory, whatever their alignment.
  template <typename Word>
  static std::uint64_t Load(const std::uint8_t* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }

  // Fixed-width loads, overlapping where the ID is shorter, and no byte outside it read.
  static Key KeyOf(ByteView id) {
    const std::uint8_t* bytes = id.data();
    const std::size_t length = id.size();
    Key key{};
    std::uint64_t start = 0;  // The first 8 bytes, zero-padded.
    if (length >= 8) {
      start = Load<std::uint64_t>(bytes);
      if (length <= kRoomInSlot)
        key.slot.tail = Load<std::uint64_t>(bytes + length - 8) >> 8 * (kRoomInSlot - length);
    } else if (length >= 4) {
      const std::uint64_t last_four = Load<std::uint32_t>(bytes + length - 4);
      start = Load<std::uint32_t>(bytes) | last_four << 8 * (length - 4);
    } else if (length > 0) {
      start = std::uint64_t{bytes[0]} | std::uint64_t{bytes[length / 2]} << 8 * (length / 2) |
              std::uint64_t{bytes[length - 1]} << 8 * (length - 1);
    }
    key.slot.head = start << 8 | (length + 1);
    if (length <= kRoomInSlot) {
      key.tail_mask = ~std::uint64_t{0};
      key.hash = Mix(key.slot.head, key.slot.tail);
      return key;
    }
    std::uint64_t hash = key.slot.head;
    for (std::size_t offset = kStartInHead; offset < length; offset += 8) {
      hash = Mix(hash, Load<std::uint64_t>(bytes + std::min(offset, length - 8)));
      hash ^= hash >> 32;
    }
    key.slot.tail = hash >> 32;
    key.tail_mask = kHashOfLongId;
    key.hash = key.slot.tail << 32;
    return key;
  }

  // Two products that the processor forms side by side. A bit of a word changes the bits of its
  // product from its own place upward, so the high bits of the hash, which choose the slot, depend
  // on every bit of both words.
  static std::uint64_t Mix(std::uint64_t first, std::uint64_t second) {
    return first * 0x9E3779B97F4A7C15 ^ second * 0xBF58476D1CE4E5B9;
  }

  bool EndMatches(const Slot& slot, ByteView id) const {
    return std::memcmp(long_ends_.data() + (slot.tail >> 32), id.data() + kStartInHead,
                       id.size() - kStartInHead) == 0;
  }

  void Keep(Slot& slot, const Key& key, ByteView id) {
    slot = key.slot;
    if (id.size() <= kRoomInSlot) return;
    slot.tail |= std::uint64_t{long_ends_.size()} << 32;
    long_ends_.insert(long_ends_.end(), id.begin() + kStartInHead, id.end());
  }

  // The hash of the ID that a slot holds, as far as it chooses the slot.
  static std::uint64_t HashOf(const Slot& slot) {
    const std::size_t length = (slot.head & 0xFF) - 1;
    if (length <= kRoomInSlot) return Mix(slot.head, slot.tail);
    return (slot.tail & kHashOfLongId) << 32;
  }

  void Resize(std::size_t capacity) {
    slots_.assign(capacity, Slot{});
    shift_ = 64 - std::countr_zero(capacity);
  }

  // Moves every ID to its place in a table twice as large.
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    Resize(old.size() * 2);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.head == 0) continue;
      auto index = static_cast<std::size_t>(HashOf(slot) >> shift_);
      while (slots_[index].head != 0) index = (index + 1) & mask;
      slots_[index] = slot;
    }
  }

  std::vector<Slot> slots_;
  int shift_ = 0;  // Takes the bits of a hash that choose the slot.
  std::size_t count_ = 0;
  // From its 8th byte on, each ID that does not fit in its slot, one after another.
  Bytes long_ends_;
};

}  // namespace ov410::readerfront
