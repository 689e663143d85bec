// Values under HKEY_CURRENT_USER as other programs see them: exactly these characters, no more.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "common/registry_key.h"

namespace ov410::test {

// The text, and zeros up to that many characters.
inline std::u16string Padded(std::u16string text, std::size_t size, WCHAR filler = 0) {
  text.resize(size, filler);
  return text;
}

inline void StoreText(const WCHAR* key, const WCHAR* name, std::u16string_view text) {
  ASSERT_TRUE(RegistryKey::Create(HKEY_CURRENT_USER, key).SetString(name, text, 2 * text.size()));
}

// Empty if there is no such value.
inline std::u16string StoredText(const WCHAR* path, const WCHAR* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key)) return {};
  WCHAR text[256];
  DWORD size = sizeof text;
  DWORD type = REG_SZ;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size)) size = 0;
  RegCloseKey(key);
  EXPECT_EQ(type, REG_SZ);
  return {text, size / 2};
}

inline DWORD StoredKeyValue(const WCHAR* name) {
  return RegistryKey::Open(HKEY_CURRENT_USER, u"ControlPanel\\OV410Key").GetDword(name);
}

inline HWND WindowOfOsKey(int os_key) {
  const UINT_PTR value = StoredKeyValue((u"Emul" + std::u16string(1, u'0' + os_key)).c_str());
  return reinterpret_cast<HWND>(value);
}

}  // namespace ov410::test
