/*
 * Keeps the simulated tags in one vector behind one mutex and carries readers' commands to them.
 * Read, Write, Lock and Kill differ only in the Tag call that they wrap in a lambda; Access finds
 * the tag, notes its reply and runs the lambda. TheTagField gives the one field that its callers
 * share, filled before anyone sees it.
 */
#include "simulator/tag_field.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace ov410::simulator {

void TagField::Place(std::vector<Tag> tags) {
  const std::lock_guard lock(mutex_);
  tags_ = std::move(tags);
}

Tag TagField::At(std::size_t index) const {
  const std::lock_guard lock(mutex_);
  // An index past the last tag throws std::out_of_range, and the guard gives the mutex back on the
  // way out.
  return tags_.at(index);
}

std::vector<Bytes> TagField::Inventory(const SelectMask& mask) const {
  const std::lock_guard lock(mutex_);
  std::vector<Bytes> replies;
  for (const Tag& tag : tags_) {
    if (tag.AnswersTo(mask)) replies.push_back(tag.InventoryReply());
  }
  return replies;
}

TagAccess TagField::Read(unsigned bank, std::size_t offset, std::size_t count,
                         std::uint32_t access_password, const SelectMask& mask) {
  return Access(mask, [&](Tag& tag, Bytes& data) {
    return tag.Read(bank, offset, count, access_password, data);
  });
}

TagAccess TagField::Write(unsigned bank, std::size_t offset, std::span<const std::uint16_t> words,
                          std::uint32_t access_password, const SelectMask& mask) {
  return Access(mask,
                [&](Tag& tag, Bytes&) { return tag.Write(bank, offset, words, access_password); });
}

TagAccess TagField::Lock(std::uint32_t payload, std::uint32_t access_password,
                         const SelectMask& mask) {
  return Access(mask, [&](Tag& tag, Bytes&) { return tag.Lock(payload, access_password); });
}

TagAccess TagField::Kill(std::uint32_t kill_password, std::uint32_t access_password,
                         const SelectMask& mask) {
  return Access(mask, [&](Tag& tag, Bytes&) { return tag.Kill(kill_password, access_password); });
}

TagAccess TagField::Access(const SelectMask& mask,
                           const std::function<TagOutcome(Tag&, Bytes&)>& command) {
  // The lock spans the search and the command: a Place between them would replace the vector under
  // the iterator.
  const std::lock_guard lock(mutex_);
  const auto tag = std::ranges::find_if(tags_, [&](const Tag& t) { return t.AnswersTo(mask); });
  TagAccess access;
  if (tag != tags_.end()) {
    // Asked before the command runs, so that it shows the tag as it was found, even if the command
    // changes it.
    access.tag = tag->InventoryReply();
    access.outcome = command(*tag, access.data);
  }
  return access;
}

TagField& TheTagField() {
  // Never destroyed: a reader's thread may still look at it while the process exits.
  static TagField* const field = [] {
    // This body runs once, even if two threads make the first call together.
    std::vector<Tag> tags;
    for (std::uint8_t serial = 1; serial <= 3; ++serial) {
      tags.emplace_back(Bytes{0x30, 0x34, 0x02, 0x42, 0x0C, 0x41, 0, 0, 0, 0, 0, serial});
    }
    auto* made = new TagField;
    made->Place(std::move(tags));
    return made;
  }();
  return *field;
}

}  // namespace ov410::simulator
