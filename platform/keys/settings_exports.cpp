// The exports for the OS keys, the scanners' settings and sounds.

#include <ov410/ov410lib.h>

#include <mmsystem.h>

#include <string>

#include "common/device/key_emulation.h"
#include "common/device/settings.h"
#include "common/device/sound.h"
#include "common/guarded.h"
#include "common/registry_key.h"
#include "common/text.h"
#include "platform/keys/scanner_settings.h"

using namespace ov410;
using namespace ov410::platform;

namespace {

constexpr LONG kOutOfMemory = ERROR_NOT_ENOUGH_MEMORY;
constexpr std::size_t kSettingBufferSize = 130;

DWORD GetDword(const WCHAR* key, const WCHAR* name) {
  return Guarded(DWORD{0}, [&] { return ReadDwordSetting(key, name); });
}

LONG SetDword(const WCHAR* key, const WCHAR* name, DWORD value) {
  return Guarded(kOutOfMemory, [&] { return WriteDwordSetting(key, name, value); });
}

LONG GetText(const WCHAR* key, const WCHAR* name, WCHAR* buffer) {
  if (!name || !buffer) return ERROR_INVALID_PARAMETER;
  return Guarded(kOutOfMemory, [&] {
    auto opened = RegistryKey::Open(HKEY_CURRENT_USER, key);
    if (const auto text = opened.GetString(name)) CopyText(*text, buffer, kSettingBufferSize);
    return opened.Close();
  });
}

LONG SetText(const WCHAR* key, const WCHAR* name, const WCHAR* text) {
  return Guarded(kOutOfMemory, [&] { return WriteTextSetting(key, name, text); });
}

void PlayAndTrace(const WCHAR* function, const WCHAR* path) {
  Guarded([&] {
    const WideString name(TextAt(path));
    // Without a path the system stops the sound that plays.
    constexpr DWORD kStopFlags = SND_FILENAME | SND_ASYNC | SND_NODEFAULT;
    const bool played = path ? PlaySoundFile(path) : PlaySoundW(nullptr, nullptr, kStopFlags);
    const WideString outcome =
        played ? function + (TEXT('(') + name + TEXT(')')) : TEXT("no have ") + name;
    OutputDebugStringW((TEXT("\t\t[ mdovautil ]\t") + outcome + TEXT("\t\n")).c_str());
  });
}

}  // namespace

LONG OV410_OSKey1_HWND(HWND window) { return AssignOsKey(1, window); }
LONG OV410_OSKey2_HWND(HWND window) { return AssignOsKey(2, window); }
LONG OV410_OSKey3_HWND(HWND window) { return AssignOsKey(3, window); }
LONG OV410_OSKey4_HWND(HWND window) { return AssignOsKey(4, window); }
LONG OV410_OSKey5_HWND(HWND window) { return AssignOsKey(5, window); }
LONG OV410_OSKey6_HWND(HWND window) { return AssignOsKey(6, window); }
LONG OV410_OSKey7_HWND(HWND window) { return AssignOsKey(7, window); }

LONG OV410_OSKey1_HWND_Close() { return AssignOsKey(1, nullptr); }
LONG OV410_OSKey2_HWND_Close() { return AssignOsKey(2, nullptr); }
LONG OV410_OSKey3_HWND_Close() { return AssignOsKey(3, nullptr); }
LONG OV410_OSKey4_HWND_Close() { return AssignOsKey(4, nullptr); }
LONG OV410_OSKey5_HWND_Close() { return AssignOsKey(5, nullptr); }
LONG OV410_OSKey6_HWND_Close() { return AssignOsKey(6, nullptr); }
LONG OV410_OSKey7_HWND_Close() { return AssignOsKey(7, nullptr); }

LONG OV410_KeyValue_Modify(const WCHAR* name, DWORD value) {
  return Guarded(kOutOfMemory, [&] { return WriteKeyEmulValue(name, value); });
}

LONG OV410_PocketBuilder(DWORD enable, DWORD message_id) {
  const LONG first_error = OV410_KeyValue_Modify(TEXT("PBEnable"), enable);
  const LONG second_error = OV410_KeyValue_Modify(TEXT("PBMessageID"), message_id);
  return second_error ? second_error : first_error;
}

DWORD OV410_GetDWORDRegistry(const WCHAR* name) { return GetDword(kScanner2DKey, name); }
DWORD OV410_GetDWORDRegistry1DT(const WCHAR* name) { return GetDword(kScanner1DKey, name); }

LONG OV410_SetDWORDRegistry(const WCHAR* name, DWORD value) {
  return SetDword(kScanner2DKey, name, value);
}
LONG OV410_SetDWORDRegistry1DT(const WCHAR* name, DWORD value) {
  return SetDword(kScanner1DKey, name, value);
}

LONG OV410_GetTCHARRegistry(const WCHAR* name, WCHAR* text) {
  return GetText(kScanner2DKey, name, text);
}
LONG OV410_GetTCHARRegistry1DT(const WCHAR* name, WCHAR* text) {
  return GetText(kScanner1DKey, name, text);
}

LONG OV410_SetTCHARRegistry(const WCHAR* name, const WCHAR* text) {
  return SetText(kScanner2DKey, name, text);
}
LONG OV410_SetTCHARRegistry1DT(const WCHAR* name, const WCHAR* text) {
  return SetText(kScanner1DKey, name, text);
}

void OV410_PlaySuccessSound(const WCHAR* path) {
  PlayAndTrace(TEXT("dovautil_PlaySuccessSound"), path);
}
void OV410_PlayFailSound(const WCHAR* path) { PlayAndTrace(TEXT("dovautil_PlayFailSound"), path); }

int OV410SetVolume(int level) {
  return Guarded(0, [&] { return SetVolume(level); });
}
