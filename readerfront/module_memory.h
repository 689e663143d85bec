// What the terminal knows about its reader module between connections.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/text.h"

namespace ov410::readerfront {

// Where a module was found. Its kind is the letter that stands for it in the registry.
struct ModuleLocation {
  WCHAR kind;
  WideString port;
  DWORD baud_rate;
};

// What reconnecting to a kind does with the power level that is remembered with it.
enum class PowerMemory {
  kUnused,             // Leaves it as it is.
  kRestoredWhenUnset,  // Puts back the default in place of 0 or of none.
  kReset,              // Always puts back the default.
};

struct RememberedModule : ModuleLocation {
  std::uint8_t power_level;  // Beyond the scale unless someone else has stored one.
};

// The kind that is remembered, if its letter stands alone.
std::optional<WCHAR> RecallKind();

// What is remembered with that kind. It also stores the default power level again where `power`
// puts it back.
RememberedModule RecallModule(WCHAR kind, PowerMemory power);
void RememberModule(const ModuleLocation& module);

// The reader's serial port, by the system's list of loaded drivers.
std::optional<WideString> FindReaderPort();

// Names the port in "RFIDcomm.cfg", for the PZDRFID library.
void WriteCommCfg(WideView port_name);

// Whether the power program says that the module has its supply.
bool IsModulePowered();

}  // namespace ov410::readerfront
