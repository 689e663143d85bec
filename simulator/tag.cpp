/*
 * Holds one tag's memory banks and decides how a command to it ends. Read and Write go through
 * CheckAccess, which looks at the password, then the range, then the lock bits; Lock and Kill
 * check passwords themselves. A refused command changes nothing in the tag. The CRC word depends
 * on the PC word and the EPC, so it is renewed whenever those may have changed.
 */
#include "simulator/tag.h"

#include <algorithm>
#include <stdexcept>

#include "common/crc16.h"

namespace ov410::simulator {
namespace {

constexpr std::size_t kKillPasswordWord = 0;
constexpr std::size_t kAccessPasswordWord = 2;
constexpr std::size_t kReservedWords = 4;

constexpr std::size_t kCrcWord = 0;
constexpr std::size_t kPcWord = 1;
constexpr std::size_t kFirstEpcWord = 2;
constexpr std::size_t kMaxEpcWords = 31;
constexpr std::size_t kLeastEpcCapacity = 16;
constexpr int kPcLengthShift = 11;

constexpr int kActionBits = 10;
constexpr unsigned kAllActions = (1u << kActionBits) - 1;
constexpr unsigned kPermanentActions = 0b01'01'01'01'01;
constexpr unsigned kPermanent = 0b01;
constexpr unsigned kLocked = 0b10;

// Where the pair of lock bits lies that governs a word.
int LockShift(unsigned bank, std::size_t word) {
  // The kill password's two words use the pair at bit 8 and the access password's the pair at bit
  // 6. The other banks follow downwards: EPC at 4, TID at 2, User at 0.
  if (bank == kReservedBank) return word < kAccessPasswordWord ? 8 : 6;
  return 2 * (kUserBank - bank);
}

Bytes ToBytes(std::span<const std::uint16_t> words) {
  Bytes bytes;
  for (const std::uint16_t word : words) AppendBigEndian(bytes, word);
  return bytes;
}

}  // namespace

std::optional<std::uint8_t> TagErrorCode(TagOutcome outcome) {
  switch (outcome) {
    case TagOutcome::kOtherError:
      return 0x00;
    case TagOutcome::kMemoryOverrun:
      return 0x03;
    case TagOutcome::kMemoryLocked:
      return 0x04;
    default:
      return std::nullopt;
  }
}

Tag::Tag(ByteView epc, std::size_t user_words)
    : locks_((kLocked | kPermanent) << LockShift(kTidBank, 0)) {
  const std::size_t epc_words = epc.size() / 2;
  if (epc.size() % 2 != 0 || epc_words > kMaxEpcWords) {
    throw std::invalid_argument("No tag can carry an EPC of that length.");
  }
  Words& epc_bank = banks_[kEpcBank];
  // Even a short EPC gets room for 16 words, so that a longer one can be written later.
  epc_bank.resize(kFirstEpcWord + std::max(epc_words, kLeastEpcCapacity));
  // The top five bits hold the EPC's length in words, which is why 31 is the most: 6 words give
  // 0x3000.
  epc_bank[kPcWord] = epc_words << kPcLengthShift;
  for (std::size_t i = 0; i < epc_words; ++i) {
    epc_bank[kFirstEpcWord + i] = ReadBigEndian<std::uint16_t>(epc, 2 * i);
  }
  // Needs the PC word and the EPC in place, and must come before the TID bank, which takes the CRC
  // as its last word.
  RenewCrc();

  banks_[kReservedBank].resize(kReservedWords);
  banks_[kTidBank] = {0xE200, 0x0410, 0x0000, epc_bank[kCrcWord]};  // Class, model, serial number.
  banks_[kUserBank].resize(user_words);
}

void Tag::SetPasswords(std::uint32_t kill_password, std::uint32_t access_password) {
  banks_[kReservedBank].clear();
  for (const std::uint32_t password : {kill_password, access_password}) {
    // The high word goes first; the next line keeps just the low 16 bits.
    banks_[kReservedBank].push_back(password >> 16);
    banks_[kReservedBank].push_back(password);
  }
}

bool Tag::AnswersTo(const SelectMask& mask) const {
  if (killed_) return false;
  if (mask.bit_count == 0) return true;
  if (mask.bank == kReservedBank || mask.bank > kUserBank) return false;

  const Words& memory = banks_[mask.bank];
  const std::size_t memory_bits = 16 * memory.size();
  // The offset is checked first, so that the subtraction cannot wrap below zero.
  if (mask.bit_offset > memory_bits || mask.bit_count > memory_bits - mask.bit_offset) return false;
  for (std::size_t i = 0; i < mask.bit_count; ++i) {
    const std::size_t at = mask.bit_offset + i;
    // Bits count from the top of each word: in the EPC bank, offset 32 is the highest bit of word
    // 2, where the EPC starts.
    const bool held = memory[at / 16] & (0x8000 >> at % 16);
    const bool wanted = mask.bits.at(i / 8) & (0x80 >> i % 8);
    if (held != wanted) return false;
  }
  return true;
}

Bytes Tag::InventoryReply() const {
  const std::span memory = banks_[kEpcBank];
  const std::size_t epc_words = memory[kPcWord] >> kPcLengthShift;
  // For an EPC of 6 words this is 2 + 12 bytes, and the CRC makes it 16.
  Bytes reply = ToBytes(memory.subspan(kPcWord, 1 + epc_words));
  AppendBigEndian(reply, memory[kCrcWord]);
  return reply;
}

TagOutcome Tag::Read(unsigned bank, std::size_t offset, std::size_t count,
                     std::uint32_t access_password, Bytes& data) const {
  // With an offset beyond the bank the count stays 0, and CheckAccess reports the overrun.
  if (count == 0 && bank <= kUserBank && offset < banks_[bank].size()) {
    count = banks_[bank].size() - offset;
  }
  const TagOutcome outcome = CheckAccess(Direction::kRead, bank, offset, count, access_password);
  if (outcome == TagOutcome::kDone) data = ToBytes(std::span(banks_[bank]).subspan(offset, count));
  return outcome;
}

TagOutcome Tag::Write(unsigned bank, std::size_t offset, std::span<const std::uint16_t> words,
                      std::uint32_t access_password) {
  const TagOutcome outcome =
      CheckAccess(Direction::kWrite, bank, offset, words.size(), access_password);
  if (outcome != TagOutcome::kDone) return outcome;

  // The words go into a copy first, because the PC word must be judged as it would be after the
  // write.
  Words memory = banks_[bank];
  std::ranges::copy(words, memory.begin() + offset);
  // This keeps InventoryReply within the bank. In a bank of 18 words, a PC word announcing 17
  // words of EPC would need 19 and is refused.
  if (bank == kEpcBank && kFirstEpcWord + (memory[kPcWord] >> kPcLengthShift) > memory.size()) {
    return TagOutcome::kMemoryOverrun;  // The PC word announces more EPC than there is room for.
  }
  banks_[bank] = std::move(memory);
  // Also replaces whatever the host wrote over the CRC word itself.
  RenewCrc();
  return TagOutcome::kDone;
}

TagOutcome Tag::Lock(std::uint32_t payload, std::uint32_t access_password) {
  if (Rejects(access_password)) return TagOutcome::kBadPassword;
  // Reached only with a password of 0 when the tag has another one, since Rejects has dealt with
  // wrong ones.
  if (!IsSecuredBy(access_password)) return TagOutcome::kNoAnswer;

  const unsigned mask = payload >> kActionBits & kAllActions;
  // Pairs or bits outside the mask keep their present state.
  const unsigned wanted = (locks_ & ~mask) | (payload & mask);
  const unsigned permanent = locks_ & kPermanentActions;
  // Shifting the permanent bits up covers both bits of each permanent pair. A new tag's locks are
  // 0b1100, so clearing the TID pair is refused, along with all other changes in that payload,
  // while asking for the state it already has is accepted.
  if ((wanted ^ locks_) & (permanent | permanent << 1)) return TagOutcome::kMemoryLocked;
  locks_ = wanted;
  return TagOutcome::kDone;
}

TagOutcome Tag::Kill(std::uint32_t kill_password, std::uint32_t access_password) {
  if (Rejects(access_password)) return TagOutcome::kBadPassword;
  // A kill password of 0 brings an error reply, whereas a wrong one brings silence.
  if (PasswordAt(kKillPasswordWord) == 0) return TagOutcome::kOtherError;
  if (PasswordAt(kKillPasswordWord) != kill_password) return TagOutcome::kNoAnswer;
  killed_ = true;
  return TagOutcome::kDone;
}

std::uint32_t Tag::PasswordAt(std::size_t offset) const {
  const Words& reserved = banks_[kReservedBank];
  return std::uint32_t{reserved[offset]} << 16 | reserved[offset + 1];
}

bool Tag::Rejects(std::uint32_t access_password) const {
  return access_password != 0 && !IsSecuredBy(access_password);
}

bool Tag::IsSecuredBy(std::uint32_t access_password) const {
  return access_password == PasswordAt(kAccessPasswordWord);
}

TagOutcome Tag::CheckAccess(Direction direction, unsigned bank, std::size_t offset,
                            std::size_t count, std::uint32_t access_password) const {
  if (Rejects(access_password)) return TagOutcome::kBadPassword;
  if (bank > kUserBank || offset >= banks_[bank].size() || count > banks_[bank].size() - offset) {
    return TagOutcome::kMemoryOverrun;
  }
  // Only the passwords can be locked against reading.
  if (direction == Direction::kRead && bank != kReservedBank) return TagOutcome::kDone;

  // Each word is checked because a range in the reserved bank may span both passwords, which have
  // separate locks.
  for (std::size_t word = offset; word < offset + count; ++word) {
    const unsigned pair = locks_ >> LockShift(bank, word);
    // A permanent lock refuses even the right password. The permanent bit without the lock bit
    // leaves the word open for good.
    if ((pair & kLocked) && ((pair & kPermanent) || !IsSecuredBy(access_password))) {
      return TagOutcome::kMemoryLocked;
    }
  }
  return TagOutcome::kDone;
}

void Tag::RenewCrc() {
  const Bytes reply = InventoryReply();
  // The last two bytes of the reply are the old CRC and must stay out of the new one.
  banks_[kEpcBank][kCrcWord] = crc16_ccitt(ByteView(reply).first(reply.size() - 2));
}

}  // namespace ov410::simulator
