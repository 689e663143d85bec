#include "common/device/settings.h"

#include "common/registry_key.h"
#include "common/text.h"

namespace ov410 {
namespace {

LONG CloseAfterWriting(RegistryKey& key, bool written) {
  const LONG error = key.Close();
  return error || written ? error : ERROR_REGISTRY_IO_FAILED;
}

}  // namespace

DWORD ReadDwordSetting(const WCHAR* key, const WCHAR* name) {
  return name ? RegistryKey::Open(HKEY_CURRENT_USER, key).GetDword(name) : 0;
}

LONG WriteDwordSetting(const WCHAR* key, const WCHAR* name, DWORD value) {
  if (!name) return ERROR_INVALID_PARAMETER;
  auto opened = RegistryKey::Create(HKEY_CURRENT_USER, key);
  return CloseAfterWriting(opened, opened.SetDword(name, value));
}

LONG WriteTextSetting(const WCHAR* key, const WCHAR* name, const WCHAR* text) {
  if (!name || !text) return ERROR_INVALID_PARAMETER;
  const WideView kept = TextAt(text, kTextSettingBytes / sizeof(WCHAR));
  auto opened = RegistryKey::Create(HKEY_CURRENT_USER, key);
  return CloseAfterWriting(opened, opened.SetString(name, kept, kTextSettingBytes));
}

}  // namespace ov410
