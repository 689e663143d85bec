// Module power. Which lines reach a module depends on the board and on what is fitted to it.
#pragma once

namespace ov410::platform {

// The two power lines by sub-code, as their exports take it.
int ControlStgp0(int sub_code);
int ControlStgp1(int sub_code);

// These give 1.
int PowerHfReader(bool on);
int PowerGps(bool on);
int PowerUhfModule(bool on);

// The second handheld model has one supply for both. Gives 11 or 12, or 0 on any other terminal.
int PowerGpsAndHfReader(bool on);

}  // namespace ov410::platform
