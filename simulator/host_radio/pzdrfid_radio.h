#pragma once

#include "simulator/host_radio/host_radio.h"

namespace ov410::simulator {

// The radio behind PZDRFID. Its MAC version is 1.4.7 at first.
HostRadio& PzdrfidRadio();

}  // namespace ov410::simulator
