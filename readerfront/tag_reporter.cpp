#include "readerfront/tag_reporter.h"

#include <algorithm>

namespace ov410::readerfront {
namespace {

constexpr std::size_t kPaddedSlotSize = 13;
constexpr std::size_t kLongestMask = 64;

}  // namespace

TagReporter::TagReporter(SlotLayout layout)
    : layout_(layout), slot_(layout == SlotLayout::kCounted ? 1 : kPaddedSlotSize) {}

void TagReporter::SetSelectMask(ByteView mask) {
  const Lock lock(lock_);
  mask_.clear();
  if (mask.size() <= kLongestMask) Append(mask_, mask);
}

void TagReporter::ClearSeenList() {
  const Lock lock(lock_);
  seen_.Clear();
}

void TagReporter::Report(ByteView id, std::uint8_t protocol_code) {
  if (!Admit(id)) return;

  if (const TagCallback callback = callback_) {
    const auto id_and_code = std::make_shared<Bytes>(id.begin(), id.end());
    id_and_code->push_back(protocol_code);
    {
      const Lock lock(lock_);
      last_id_ = id_and_code;
    }
    callback(id_and_code->data(), static_cast<int>(id.size()));
  }

  const HWND window = window_;
  if (window && FillSlot(id, protocol_code)) SendMessageW(window, RF_MSG_NEWTAG, 0, 0);
}

void TagReporter::CopyLastTag(BYTE* buffer) const {
  const Lock lock(lock_);
  std::ranges::copy(slot_, buffer);
}

bool TagReporter::Admit(ByteView id) {
  const Lock lock(lock_);
  if (id.size() >= mask_.size() && !AsText(id).starts_with(AsText(mask_))) return false;
  return !duplication_check_ || !seen_.SeenOrAdd(id);
}

bool TagReporter::FillSlot(ByteView id, std::uint8_t protocol_code) {
  const Lock lock(lock_);
  if (layout_ == SlotLayout::kCounted) {
    slot_.assign(1, static_cast<std::uint8_t>(id.size()));
    Append(slot_, id);
    return true;
  }
  std::ranges::fill(slot_, 0);
  if (id.size() >= slot_.size()) return false;
  std::ranges::copy(id, slot_.begin());
  if (layout_ == SlotLayout::kPaddedWithCode) slot_.back() = protocol_code;
  return true;
}

}  // namespace ov410::readerfront
