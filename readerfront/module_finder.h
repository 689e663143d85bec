#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "readerfront/legacy/legacy_reader.h"
#include "readerfront/module_driver.h"
#include "readerfront/module_memory.h"
#include "readerfront/text_field.h"

namespace ov410::readerfront {

class ModuleFinder;

// A kind of reader module: all that the front needs to find it, and to find it again.
struct ModuleKind {
  using Driver = std::shared_ptr<ModuleDriver>;

  WCHAR letter;              // Stands for it in the registry.
  DWORD baud_rate;           // Probed at, and remembered.
  PowerMemory power_memory;  // What reconnecting does with the power level remembered with it.

  // Each gives an open driver that has answered, or null with nothing left open.
  Driver (ModuleFinder::*probe)(const ModuleLocation& where);
  Driver (ModuleFinder::*reconnect)(const RememberedModule& saved);
};

// One attempt to reach the module that is fitted. Both ways give an open driver, or null.
class ModuleFinder {
 public:
  using Driver = ModuleKind::Driver;

  ModuleFinder(int protocol_code, ModulePort& legacy_port, StatusText& status_text)
      : protocol_code_(protocol_code), legacy_port_(legacy_port), status_text_(status_text) {}

  // Tries the remembered kind. A legacy reader needs the object that rfSetProtocol made.
  Driver ConnectSaved(const std::shared_ptr<LegacyReader>& legacy);

  // Probes for each kind in turn, and remembers the one that answers.
  Driver DetectModule();

 private:
  // A row for each kind, in the order of the probes (module_finder.cpp).
  static const ModuleKind kKinds[];
  static const ModuleKind* KindOf(std::optional<WCHAR> letter);

  Driver ProbeHostRadio(const ModuleLocation& where);
  Driver ProbeKwan(const ModuleLocation& where);
  Driver ProbeStx(const ModuleLocation& where);
  Driver ProbeTilde(const ModuleLocation& where);
  Driver ProbeLegacy(const ModuleLocation& where);

  Driver ReconnectHostRadio(const RememberedModule& saved);
  Driver ReconnectKwan(const RememberedModule& saved);
  Driver ReconnectStx(const RememberedModule& saved);
  Driver ReconnectTilde(const RememberedModule& saved);
  Driver ReconnectLegacy(const RememberedModule& saved);

  const int protocol_code_;
  ModulePort& legacy_port_;
  StatusText& status_text_;
  std::shared_ptr<LegacyReader> unopened_legacy_;  // For ConnectSaved.
};

}  // namespace ov410::readerfront
