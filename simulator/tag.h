// One EPC Gen2 tag: its memory, and the rules by which it takes or refuses a command.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/bytes.h"

namespace ov410::simulator {

using Words = std::vector<std::uint16_t>;

// Banks are plain numbers, because a reader may ask for one that does not exist.
inline constexpr unsigned kReservedBank = 0;  // The kill password, then the access password.
inline constexpr unsigned kEpcBank = 1;       // CRC-16, PC word, EPC.
inline constexpr unsigned kTidBank = 2;
inline constexpr unsigned kUserBank = 3;

// Picks the tags whose memory holds these bits, highest bit of each byte first. The default, with
// no bits, picks every tag.
struct SelectMask {
  unsigned bank = kEpcBank;
  std::size_t bit_offset = 0;
  std::size_t bit_count = 0;
  Bytes bits = {};
};

enum class TagOutcome {
  kDone,
  kNoAnswer,     // There is no such tag, or it ignores the command.
  kBadPassword,  // The tag falls silent in the middle of the password exchange.
  kOtherError,   // From here on: error replies of the tag.
  kMemoryOverrun,
  kMemoryLocked,
};

// The code of the tag's error reply; nothing if the outcome is not such a reply.
std::optional<std::uint8_t> TagErrorCode(TagOutcome outcome);

// A new tag has zero passwords, a permanently locked TID and nothing else locked.
//
// An access password of 0 stands for none: the reader then skips the password exchange, and the tag
// lets it past its locks only if its own password is 0 too.
class Tag {
 public:
  // `epc` is a whole number of words, at most 31.
  explicit Tag(ByteView epc, std::size_t user_words = 64);

  void SetPasswords(std::uint32_t kill_password, std::uint32_t access_password);

  // What the tag holds, whatever is locked.
  const Words& Memory(unsigned bank) const { return banks_.at(bank); }
  bool killed() const { return killed_; }

  // Whether the tag lives and is picked by the mask.
  bool AnswersTo(const SelectMask& mask) const;

  // Its answer to an inventory: the PC word, as much EPC as that word announces, and the CRC-16.
  Bytes InventoryReply() const;

  // A count of 0 reads to the end of the bank. `data` gets the words, high byte first.
  TagOutcome Read(unsigned bank, std::size_t offset, std::size_t count,
                  std::uint32_t access_password, Bytes& data) const;

  // Writes all of the words or none.
  TagOutcome Write(unsigned bank, std::size_t offset, std::span<const std::uint16_t> words,
                   std::uint32_t access_password);

  // The payload has ten mask bits above ten action bits. Each ten are, from the top, pairs for the
  // kill password, the access password and the EPC, TID and User banks; the upper bit of a pair
  // locks and the lower makes that state permanent.
  TagOutcome Lock(std::uint32_t payload, std::uint32_t access_password);

  // A tag whose kill password is 0 cannot be killed.
  TagOutcome Kill(std::uint32_t kill_password, std::uint32_t access_password);

 private:
  enum class Direction { kRead, kWrite };

  std::uint32_t PasswordAt(std::size_t offset) const;
  bool Rejects(std::uint32_t access_password) const;
  bool IsSecuredBy(std::uint32_t access_password) const;
  TagOutcome CheckAccess(Direction direction, unsigned bank, std::size_t offset, std::size_t count,
                         std::uint32_t access_password) const;
  void RenewCrc();

  std::array<Words, 4> banks_;
  std::uint16_t locks_;  // Laid out as the action bits of a lock payload.
  bool killed_ = false;
};

}  // namespace ov410::simulator
