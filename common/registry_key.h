#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/text.h"

namespace ov410 {

// An open registry key. One that could not be opened has no values and takes none.
// As in the system's own calls, the type of a value is not tested when it is read.
class RegistryKey {
 public:
  static RegistryKey Open(HKEY root, const WCHAR* path);
  static RegistryKey Create(HKEY root, const WCHAR* path);

  ~RegistryKey() { Close(); }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  explicit operator bool() const { return key_ != nullptr; }

  // 0 if the value cannot be read.
  DWORD GetDword(const WCHAR* name) const;

  // The text up to its terminator or the end of the value. Nothing if the value cannot be read or
  // has more than `max_bytes`.
  std::optional<WideString> GetString(const WCHAR* name, std::size_t max_bytes) const;

  // Likewise, however long the value is.
  std::optional<WideString> GetString(const WCHAR* name) const;

  bool SetDword(const WCHAR* name, DWORD value);

  // Writes the text with its terminator.
  bool SetString(const WCHAR* name, WideView text);

  // Writes exactly `bytes`: the text, cut to fit, and then zeros.
  bool SetString(const WCHAR* name, WideView text, std::size_t bytes);

  // The system's result: 0 if a key was open.
  LONG Close();

 private:
  explicit RegistryKey(HKEY key) : key_(key) {}

  HKEY key_;
};

}  // namespace ov410
