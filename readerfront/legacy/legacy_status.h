#pragma once

#include <ov410/rfgate.h>

#include <cstdint>

#include "common/bytes.h"

namespace ov410::readerfront {

// The reader counts power upwards where callers count attenuation. An application that speaks to
// the reader itself gets the reader's own scale.
enum class PowerScale { kInverted, kRaw };

// Converts in either direction.
constexpr std::uint8_t ConvertPowerLevel(std::uint8_t level, PowerScale scale) {
  return scale == PowerScale::kRaw ? level : UINT8_MAX - level;
}

// Fills those fields of the record that the data of a status reply holds.
void ParseLegacyStatus(ByteView status, PowerScale scale, ReaderStatusRecord& record);

}  // namespace ov410::readerfront
