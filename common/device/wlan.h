#pragma once

namespace ov410 {

// Switches the radio and saves its state. Gives the result of saving.
bool SwitchWlan(bool on);

// The board's answer. The redirected boards cannot be asked, and give 0.
int QueryWlan();

}  // namespace ov410
