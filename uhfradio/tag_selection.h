// Which tags take part in an operation. Each function says whether the radio took the setting.
#pragma once

#include <uhfrfid.h>

#include <cstdint>
#include <optional>

#include "uhfradio/arguments.h"

namespace ov410::uhfradio {

inline constexpr std::uint32_t kEpcBank = 1;

// Where things begin in that bank, in words. The CRC-16 comes first.
inline constexpr std::uint32_t kPcWord = 1;
inline constexpr std::uint32_t kFirstEpcWord = 2;

// Selects the tags whose EPC bank has these bits from that word on. The first 255 bits count.
bool SetSelectCriterion(RfidHandle radio, std::uint32_t first_word, const BitString& bits);

// Has queries ask for the selected tags or for all, and in `session` if that is given.
bool SetQueryGroup(RfidHandle radio, bool selected_only,
                   std::optional<std::uint8_t> session = std::nullopt);

// `algorithm` is RFID_FIXED_Q or RFID_DYNAMIC_Q. A dynamic Q may stray by 3.
bool SetSingulationAlgorithm(RfidHandle radio, std::uint32_t algorithm, std::uint32_t q);

}  // namespace ov410::uhfradio
