// What the terminal knows about its reader module between connections.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ov410::readerfront {

// Each value is the letter that stands for the kind in the registry.
enum class ModuleKind : char16_t {
  kLegacy = u'A',
  kStx = u'M',
  kTilde = u'N',
  kKwan = u'm',
  kHostRadio = u'n',
};

struct ModuleLocation {
  ModuleKind kind;
  std::u16string port;
  DWORD baud_rate;
};

struct RememberedModule : ModuleLocation {
  std::uint8_t power_level;  // Beyond the scale unless someone else has stored one.
};

// Nothing unless a known kind is remembered. It also puts a missing power level back.
std::optional<RememberedModule> RecallModule();
void RememberModule(const ModuleLocation& module);

// The reader's serial port, by the system's list of loaded drivers.
std::optional<std::u16string> FindReaderPort();

// Names the port in "RFIDcomm.cfg", for the PZDRFID library.
void WriteCommCfg(std::u16string_view port_name);

// Whether the power program says that the module has its supply.
bool IsModulePowered();

}  // namespace ov410::readerfront
