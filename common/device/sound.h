#pragma once

#include <windows.h>

namespace ov410 {

// Starts a sound file and returns at once. A missing file gives false, and no other sound.
bool PlaySoundFile(const WCHAR* path);

// Sets a level from 0 to 6 and plays a sound at it, whose result this gives.
bool SetVolume(int level);

}  // namespace ov410
