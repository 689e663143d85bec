// What all kinds of module share about an EPC Gen2 tag: its memory map, its ID and its locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/bytes.h"

namespace ov410::readerfront {

inline constexpr int kReservedBank = 0;
inline constexpr int kEpcBank = 1;
inline constexpr int kTidBank = 2;
inline constexpr int kUserBank = 3;

inline constexpr std::size_t kWordSize = 2;

struct TagAddress {
  int bank;
  int word;

  bool operator==(const TagAddress&) const = default;
};

inline constexpr TagAddress kKillPasswordAddress{kReservedBank, 0};
inline constexpr TagAddress kAccessPasswordAddress{kReservedBank, 2};
inline constexpr TagAddress kStoredCrcAddress{kEpcBank, 0};
inline constexpr TagAddress kPcAddress{kEpcBank, 1};
inline constexpr TagAddress kEpcAddress{kEpcBank, 2};
inline constexpr TagAddress kTidAddress{kTidBank, 0};

// Of a password, and of the head of the TID.
inline constexpr std::size_t kCodeSize = 4;
using Password = std::array<std::uint8_t, kCodeSize>;

// The PC word and the EPC with which `data` begins. Nothing unless the EPC has 12 or 16 bytes.
std::optional<ByteView> IdAtStartOf(ByteView data);

// The stored CRC and the PC word, which come before the EPC in its bank.
inline constexpr std::size_t kEpcHeaderSize = 4;

// The EPC of a whole EPC bank. Nothing if the stored CRC does not match.
std::optional<ByteView> CheckedEpcOf(ByteView bank);

// ---- Locks ----

enum LockArea { kKillPasswordArea, kAccessPasswordArea, kEpcArea, kTidArea, kUserArea, kLockAreas };

// The values are a caller's, so they may be others than these.
enum LockAction : int { kLeaveAsItIs = 0, kLock = 1, kUnlock = 2 };
enum LockPermanence : int { kPermanent = 1, kNotPermanent = 2 };

struct AreaLock {
  int action = kLeaveAsItIs;
  int permanence = kLeaveAsItIs;
};

using FrontLockRequest = std::array<AreaLock, kLockAreas>;

FrontLockRequest RequestFor(LockArea area, LockAction action);

// The 20 bits of the air protocol's lock command: ten mask bits, then ten action bits.
std::uint32_t BuildLockPayload(const FrontLockRequest& request);

}  // namespace ov410::readerfront
