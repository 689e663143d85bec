#pragma once

#include <optional>

#include "common/bytes.h"
#include "common/crc16.h"
#include "readerfront/gen2_tag.h"

namespace ov410::readerfront {

// The ID in a tag's PC word, EPC and CRC-16. Nothing if the CRC does not match.
inline std::optional<ByteView> IdInInventoryData(ByteView data) {
  if (data.size() < kWordSize) return std::nullopt;
  const ByteView checked = data.first(data.size() - kWordSize);
  if (crc16_ccitt(checked) != ReadBigEndian<std::uint16_t>(data, checked.size())) {
    return std::nullopt;
  }
  return IdAtStartOf(checked);
}

}  // namespace ov410::readerfront
