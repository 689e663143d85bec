// A stand-in for a host library is family_exports.cpp and export files of its own.
#pragma once

#include "simulator/host_radio/host_radio.h"

namespace ov410::simulator {

// The radio that this stand-in drives. Each stand-in defines it.
HostRadio& ThisRadio();

}  // namespace ov410::simulator
