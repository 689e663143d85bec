#include "common/device/sound.h"

#include <mmsystem.h>

#include <algorithm>
#include <iterator>

namespace ov410 {
namespace {

// By level, for one channel.
constexpr DWORD kVolumes[] = {0, 10922, 21844, 32766, 43688, 54610, 65535};

}  // namespace

bool PlaySoundFile(const WCHAR* path) {
  // The system takes a null path as a request to stop the sound that is playing.
  return path && PlaySoundW(path, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

bool SetVolume(int level) {
  const DWORD volume = kVolumes[std::clamp<int>(level, 0, std::size(kVolumes) - 1)];
  waveOutSetVolume(nullptr, volume << 16 | volume);
  return PlaySoundFile(TEXT("\\Windows\\default.wav"));
}

}  // namespace ov410
