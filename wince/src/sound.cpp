/*
 * Journals the sounds that callers ask to play, without playing them here, and keeps the last
 * volume set, for the control functions to read.
 */
#include "wince/control/sound.h"

#include <mmsystem.h>

#include <algorithm>
#include <atomic>

#include "wince/src/errors.h"
#include "wince/src/forever.h"
#include "wince/src/journal.h"
#include "wince/src/paths.h"
#include "wince/src/text.h"

namespace wince {
namespace {

constexpr std::u16string_view kRomSounds[] = {u"\\Windows\\default.wav", u"\\Windows\\infbeg.wav",
                                              u"\\Windows\\Success.wav", u"\\Windows\\Fail.wav"};

std::atomic<DWORD> current_volume = 0xFFFFFFFF;

// The listed sounds need no file on the host, and `\windows\FAIL.WAV` matches too. Any other path
// must be a regular file there; an error in looking gives false and does not throw.
bool SoundExists(std::u16string_view path) {
  std::error_code counts_as_missing;
  return std::ranges::any_of(kRomSounds, [&](auto rom) { return EqualIgnoringCase(rom, path); }) ||
         is_regular_file(HostPath(path), counts_as_missing);
}

}  // namespace

std::vector<control::PlayedSound> control::TakeSounds() {
  return Forever<Journal<PlayedSound>>().Take();
}

DWORD control::Volume() { return current_volume; }

}  // namespace wince

using namespace wince;

BOOL PlaySoundW(LPCWSTR path, HMODULE, DWORD flags) {
  if (MustFail(__func__)) return FALSE;
  // A null path stops the sound that plays, which always succeeds.
  if (path && !SoundExists(ViewOf(path))) return Fail(ERROR_FILE_NOT_FOUND);
  // A request to stop is journalled as well, with an empty path.
  Forever<Journal<control::PlayedSound>>().Add({path ? path : u"", flags});
  return TRUE;
}

MMRESULT waveOutSetVolume(HWAVEOUT, DWORD volume) {
  current_volume = volume;
  return MMSYSERR_NOERROR;
}
