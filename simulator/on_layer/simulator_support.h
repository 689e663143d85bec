// What the simulator takes from the layer beneath it: the record of calls that tests read, the
// faults that they ask for, and a lock that waits outside the layer, so that a serial device,
// which runs inside it, may take it too.
#pragma once

#include <mutex>

#include "wince/src/errors.h"
#include "wince/src/journal.h"

namespace ov410::simulator {

using Mutex = std::mutex;

template <typename Entry>
using Journal = wince::Journal<Entry>;

// Whether a test has asked for the call of this name to fail.
using wince::MustFail;

}  // namespace ov410::simulator
