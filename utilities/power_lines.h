// The lines that OVUTIL switches by other rules than OV410Lib.
#pragma once

namespace ov410::utilities {

// Leaves alone a GPS module that only the power code reaches. Gives 1.
int PowerGps(bool on);

// A low byte of 1 is "on" and one of 0 "off". Both give the last line result.
int ControlPogoPin1(int level);
int ControlPogoPin2(int level);

}  // namespace ov410::utilities
