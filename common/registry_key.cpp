#include "common/registry_key.h"

#include <utility>

#include "common/text.h"

namespace ov410 {

RegistryKey RegistryKey::Open(HKEY root, const WCHAR* path) {
  HKEY key = nullptr;
  const LONG error = RegOpenKeyExW(root, path, 0, KEY_ALL_ACCESS, &key);
  return RegistryKey(error ? nullptr : key);
}

RegistryKey RegistryKey::Create(HKEY root, const WCHAR* path) {
  HKEY key = nullptr;
  const LONG error =
      RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  return RegistryKey(error ? nullptr : key);
}

DWORD RegistryKey::GetDword(const WCHAR* name) const {
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG error =
      RegQueryValueExW(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  return error ? 0 : value;
}

std::optional<WideString> RegistryKey::GetString(const WCHAR* name, std::size_t max_bytes) const {
  WideString buffer(max_bytes / sizeof(WCHAR), TEXT('\0'));
  DWORD size = buffer.size() * sizeof(WCHAR);
  const LONG error =
      RegQueryValueExW(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size);
  if (error) return std::nullopt;
  return WideString(TextAt(buffer.data(), size / sizeof(WCHAR)));
}

std::optional<WideString> RegistryKey::GetString(const WCHAR* name) const {
  DWORD size = 0;
  if (RegQueryValueExW(key_, name, nullptr, nullptr, nullptr, &size)) return std::nullopt;
  return GetString(name, size + size % sizeof(WCHAR));
}

bool RegistryKey::SetDword(const WCHAR* name, DWORD value) {
  return RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                        sizeof value) == ERROR_SUCCESS;
}

bool RegistryKey::SetString(const WCHAR* name, WideView text) {
  return SetString(name, text, (text.size() + 1) * sizeof(WCHAR));
}

bool RegistryKey::SetString(const WCHAR* name, WideView text, std::size_t bytes) {
  WideString value(text);
  value.resize(bytes / sizeof(WCHAR));
  return RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()),
                        value.size() * sizeof(WCHAR)) == ERROR_SUCCESS;
}

LONG RegistryKey::Close() {
  return key_ ? RegCloseKey(std::exchange(key_, nullptr)) : ERROR_INVALID_HANDLE;
}

}  // namespace ov410
