// The radio-state file, which says which radios are to be on after a restart. It is UTF-16 text:
// a byte-order mark, then lines of 20 characters, each a "1" or a "0" and then blanks.
#pragma once

#include <cstddef>

#include "common/bytes.h"

namespace ov410 {

struct RadioRecord {
  std::size_t index;

  // How many records from the start of the file are rewritten together with this one.
  std::size_t rewritten_count;

  // How many bytes that is.
  std::size_t RewrittenSize() const;
};

inline constexpr RadioRecord kBluetoothRecord = {.index = 0, .rewritten_count = 20};
inline constexpr RadioRecord kWlanRecord = {.index = 1, .rewritten_count = 10};

// The bytes to write over the start of a file that holds `stored`. The other records keep their
// text; one that is missing or damaged becomes "0".
Bytes WithRadioState(ByteView stored, RadioRecord record, bool on);

}  // namespace ov410
