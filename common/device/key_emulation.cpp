#include "common/device/key_emulation.h"

#include <string>

#include "common/device/settings.h"
#include "common/guarded.h"
#include "common/text.h"

namespace ov410 {
namespace {

constexpr WCHAR kOsKeysKey[] = TEXT("ControlPanel\\OV410Key");

WideString ValueNameOf(int os_key) { return ToWide(Format("Emul%d", os_key)); }

HWND ReadKeyEmulHandle(int os_key) {
  const UINT_PTR value = ReadDwordSetting(kOsKeysKey, ValueNameOf(os_key).c_str());
  return reinterpret_cast<HWND>(value);
}

}  // namespace

LONG WriteKeyEmulValue(const WCHAR* name, DWORD value) {
  return WriteDwordSetting(kOsKeysKey, name, value);
}

LONG WriteKeyEmulHandle(int os_key, HWND window) {
  return WriteKeyEmulValue(ValueNameOf(os_key).c_str(), reinterpret_cast<UINT_PTR>(window));
}

void PruneKeyEmulHandles(int last_os_key) {
  for (int os_key = 1; os_key <= last_os_key; ++os_key) {
    const HWND window = ReadKeyEmulHandle(os_key);
    if (window && !IsWindow(window)) WriteKeyEmulHandle(os_key, nullptr);
  }
}

LONG AssignOsKey(int os_key, HWND window, int last_os_key) {
  return Guarded(LONG{ERROR_NOT_ENOUGH_MEMORY}, [&] {
    PruneKeyEmulHandles(last_os_key);
    return WriteKeyEmulHandle(os_key, window);
  });
}

}  // namespace ov410
