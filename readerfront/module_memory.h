// What the terminal knows about its reader module between connections.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/text.h"

namespace ov410::readerfront {

// Each value is the letter that stands for the kind in the registry.
enum class ModuleKind : WCHAR {
  kLegacy = TEXT('A'),
  kStx = TEXT('M'),
  kTilde = TEXT('N'),
  kKwan = TEXT('m'),
  kHostRadio = TEXT('n'),
};

struct ModuleLocation {
  ModuleKind kind;
  WideString port;
  DWORD baud_rate;
};

struct RememberedModule : ModuleLocation {
  std::uint8_t power_level;  // Beyond the scale unless someone else has stored one.
};

// Nothing unless a known kind is remembered. It also puts a missing power level back.
std::optional<RememberedModule> RecallModule();
void RememberModule(const ModuleLocation& module);

// The reader's serial port, by the system's list of loaded drivers.
std::optional<WideString> FindReaderPort();

// Names the port in "RFIDcomm.cfg", for the PZDRFID library.
void WriteCommCfg(WideView port_name);

// Whether the power program says that the module has its supply.
bool IsModulePowered();

}  // namespace ov410::readerfront
