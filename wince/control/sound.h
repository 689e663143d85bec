// What the loudspeaker would have done.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wince::control {

struct PlayedSound {
  std::u16string path;  // Empty for a call that stopped the sound that played.
  DWORD flags = 0;

  bool operator==(const PlayedSound&) const = default;
};

// The sounds that have started since the last time this was asked, oldest first.
std::vector<PlayedSound> TakeSounds();

// As waveOutSetVolume last set it; both channels are full at first.
DWORD Volume();

}  // namespace wince::control
