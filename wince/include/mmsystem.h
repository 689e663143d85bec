/* Sounds and their volume. What would be played is recorded; nothing is heard. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SND_ASYNC 0x1u
#define SND_NODEFAULT 0x2u
#define SND_FILENAME 0x20000u

/* Fails if there is no such file. The sounds of the terminal's ROM are always there: default.wav,
 * infbeg.wav, Success.wav and Fail.wav in "\Windows". */
BOOL WINAPI PlaySoundW(LPCWSTR path, HMODULE, DWORD flags);

typedef UINT MMRESULT;
DECLARE_HANDLE(HWAVEOUT);

#define MMSYSERR_NOERROR 0u

/* The left channel is the low half of `volume`, the right channel the high half. */
MMRESULT WINAPI waveOutSetVolume(HWAVEOUT, DWORD volume);

#ifdef __cplusplus
}
#endif
