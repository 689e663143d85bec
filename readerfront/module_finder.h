#pragma once

#include <functional>
#include <memory>
#include <string>

#include "readerfront/legacy/legacy_reader.h"
#include "readerfront/module_driver.h"
#include "readerfront/module_memory.h"
#include "readerfront/text_field.h"

namespace ov410::readerfront {

// One attempt to reach the module that is fitted. Both ways give an open driver, or null.
class ModuleFinder {
 public:
  using Driver = std::shared_ptr<ModuleDriver>;

  ModuleFinder(int protocol_code, ModulePort& legacy_port, StatusText& status_text)
      : protocol_code_(protocol_code), legacy_port_(legacy_port), status_text_(status_text) {}

  // Tries the remembered kind. A legacy reader needs the object that rfSetProtocol made.
  Driver ConnectSaved(const std::shared_ptr<LegacyReader>& legacy);

  // Probes for each kind in turn, and remembers the one that answers.
  Driver DetectModule();

 private:
  Driver ReconnectStx(const RememberedModule& saved);
  Driver ReconnectTilde(const RememberedModule& saved);

  Driver ProbeHostRadio(const ModuleLocation& where);
  Driver ProbeKwan(const ModuleLocation& where);
  Driver ProbeStx(const ModuleLocation& where);
  Driver ProbeTilde(const ModuleLocation& where);
  Driver ProbeLegacy(const ModuleLocation& where);

  const int protocol_code_;
  ModulePort& legacy_port_;
  StatusText& status_text_;
};

}  // namespace ov410::readerfront
