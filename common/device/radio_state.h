#pragma once

#include "common/device/radio_state_format.h"

namespace ov410 {

// Notes a radio's state in the radio-state file, which is created if need be. Gives false if the
// file could not be opened or closed.
bool SaveRadioState(RadioRecord record, bool on);

}  // namespace ov410
