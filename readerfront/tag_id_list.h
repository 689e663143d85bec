#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "common/bytes.h"

namespace ov410::readerfront {

// The IDs that a reading has met so far, in one table that is searched from the ID's hash onward.
//
// A reading may meet a great many tags, and each report looks its ID up: so an ID that fits is kept
// in its slot, and one lookup touches one slot, or a few next to each other.
class TagIdList {
 public:
  // Whether the ID was met before. One of more than 64 bytes is not kept, and so is always new.
  bool SeenOrAdd(ByteView id) {
    if (id.size() > kLongestId) return false;
    if (slots_.empty()) slots_.resize(kFirstCapacity);
    std::size_t index = HashOf(id) & (slots_.size() - 1);
    for (;; index = (index + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[index];
      if (slot.length_and_one == 0) break;
      if (Holds(slot, id)) return true;
    }
    Keep(slots_[index], id);
    if (++count_ * kLoadDenominator > slots_.size() * kLoadNumerator) Grow();
    return false;
  }

  void Clear() {
    slots_.clear();
    long_ids_.clear();
    count_ = 0;
  }

 private:
  static constexpr std::size_t kLongestId = 64;
  static constexpr std::size_t kFirstCapacity = 256;  // A power of two, as every capacity.
  // The most of the slots that may be taken. A fuller table is searched longer, a larger one
  // spills from the caches sooner.
  static constexpr std::size_t kLoadNumerator = 7;
  static constexpr std::size_t kLoadDenominator = 8;

  // 16 bytes, four to a cache line. An ID longer than the room in the slot keeps its start there,
  // and the rest with the long IDs.
  struct Slot {
    std::uint8_t length_and_one = 0;  // 0 for a slot that is free.
    std::array<std::uint8_t, 15> bytes{};
  };
  static constexpr std::size_t kRoomInSlot = std::tuple_size_v<decltype(Slot::bytes)>;
  static constexpr std::size_t kStartInSlot = kRoomInSlot - sizeof(std::uint32_t);

  // Eight bytes at a time, for an ID has a dozen or two.
  static std::size_t HashOf(ByteView id) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;
    std::uint64_t hash = id.size() * kMultiplier;
    while (!id.empty()) {
      std::uint64_t word = 0;
      const std::size_t taken = std::min(id.size(), sizeof word);
      std::memcpy(&word, id.data(), taken);
      id = id.subspan(taken);
      hash = (hash ^ word) * kMultiplier;
      hash ^= hash >> 32;
    }
    // Every bit of the ID reaches the low bits, which choose the slot.
    hash *= kMultiplier;
    return static_cast<std::size_t>(hash >> 32);
  }

  bool Holds(const Slot& slot, ByteView id) const {
    if (slot.length_and_one != id.size() + 1) return false;
    if (id.size() <= kRoomInSlot) return std::memcmp(slot.bytes.data(), id.data(), id.size()) == 0;
    std::uint32_t offset = 0;
    std::memcpy(&offset, slot.bytes.data() + kStartInSlot, sizeof offset);
    return std::memcmp(slot.bytes.data(), id.data(), kStartInSlot) == 0 &&
           std::memcmp(long_ids_.data() + offset, id.data() + kStartInSlot,
                       id.size() - kStartInSlot) == 0;
  }

  void Keep(Slot& slot, ByteView id) {
    slot.length_and_one = static_cast<std::uint8_t>(id.size() + 1);
    if (id.size() <= kRoomInSlot) {
      std::ranges::copy(id, slot.bytes.begin());
      return;
    }
    const auto offset = static_cast<std::uint32_t>(long_ids_.size());
    std::ranges::copy(id.first(kStartInSlot), slot.bytes.begin());
    std::memcpy(slot.bytes.data() + kStartInSlot, &offset, sizeof offset);
    long_ids_.insert(long_ids_.end(), id.begin() + kStartInSlot, id.end());
  }

  // Moves every ID to its place in a table twice as large.
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.length_and_one == 0) continue;
      std::size_t index = HashOf(WholeId(slot)) & (slots_.size() - 1);
      while (slots_[index].length_and_one != 0) index = (index + 1) & (slots_.size() - 1);
      slots_[index] = slot;
    }
  }

  // For a long ID, a copy.
  Bytes WholeId(const Slot& slot) const {
    const std::size_t length = slot.length_and_one - 1u;
    if (length <= kRoomInSlot) return Bytes(slot.bytes.begin(), slot.bytes.begin() + length);
    std::uint32_t offset = 0;
    std::memcpy(&offset, slot.bytes.data() + kStartInSlot, sizeof offset);
    Bytes id(slot.bytes.begin(), slot.bytes.begin() + kStartInSlot);
    id.insert(id.end(), long_ids_.begin() + offset,
              long_ids_.begin() + offset + (length - kStartInSlot));
    return id;
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  Bytes long_ids_;  // The ends of the IDs that do not fit in their slots, one after another.
};

}  // namespace ov410::readerfront
