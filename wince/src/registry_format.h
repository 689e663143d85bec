// The registry as text that a person can edit:
//
//   ; A comment.
//   [HKEY_CURRENT_USER\ControlPanel\Config]
//   "33"=dword:00000001
//   "Ver"="OG 1.0"              text and its terminator
//   "PhoneNo"="0101234",100     text in exactly 100 bytes, filled with zeros
//   "Other"=hex(3):01,ff        any type and bytes
//
// The file is UTF-8. Between quotes, \" is a quote, \\ a backslash, \n and \r are line ends.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "wince/src/text.h"

namespace wince {

struct RegistryValue {
  DWORD type = REG_BINARY;
  std::vector<BYTE> data;

  bool operator==(const RegistryValue&) const = default;
};

using RegistryValues = std::map<std::u16string, RegistryValue, LessIgnoringCase>;

// Keys by their full paths. A key also exists when only keys below it are listed.
using RegistryKeys = std::map<std::u16string, RegistryValues, LessIgnoringCase>;

struct DamagedLine {
  int number;
};

std::variant<RegistryKeys, DamagedLine> ParseRegistry(std::string_view text);
std::string FormatRegistry(const RegistryKeys& keys);

}  // namespace wince
