#include "readerfront/gen2_tag.h"

#include "common/crc16.h"

namespace ov410::readerfront {

std::optional<ByteView> IdAtStartOf(ByteView data) {
  if (data.empty()) return std::nullopt;
  const std::size_t epc_words = data[0] >> 3;
  const std::size_t size = (1 + epc_words) * kWordSize;
  if ((epc_words != 6 && epc_words != 8) || size > data.size()) return std::nullopt;
  return data.first(size);
}

std::optional<ByteView> CheckedEpcOf(ByteView bank) {
  if (bank.size() < kEpcHeaderSize ||
      ReadBigEndian<std::uint16_t>(bank, 0) != crc16_ccitt(bank.subspan(kWordSize))) {
    return std::nullopt;
  }
  return bank.subspan(kEpcHeaderSize);
}

FrontLockRequest RequestFor(LockArea area, LockAction action) {
  FrontLockRequest request;
  request[area].action = action;
  return request;
}

std::uint32_t BuildLockPayload(const FrontLockRequest& request) {
  std::uint32_t mask = 0;
  std::uint32_t actions = 0;
  for (const auto [action, permanence] : request) {
    const bool sets_lock = action == kLock || action == kUnlock;
    const bool sets_permanence =
        permanence == kPermanent || permanence == kNotPermanent || action == kUnlock;
    mask = mask << 2 | sets_lock << 1 | sets_permanence;
    actions = actions << 2 | (action == kLock) << 1 | (permanence == kPermanent);
  }
  return mask << 2 * kLockAreas | actions;
}

}  // namespace ov410::readerfront
