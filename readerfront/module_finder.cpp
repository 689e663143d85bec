#include "readerfront/module_finder.h"

#include <string>
#include <string_view>

#include "readerfront/hostradio/host_radio_binding.h"
#include "readerfront/kwan/kw_module_binding.h"
#include "readerfront/stx/stx_module_reader.h"
#include "readerfront/tilde/tilde_module_reader.h"

namespace ov410::readerfront {
namespace {

using Driver = ModuleFinder::Driver;

constexpr DWORD kModuleBaudRate = 115200;
constexpr DWORD kLegacyBaudRate = 9600;

constexpr DWORD kHostRadioStartTime = 3000;
constexpr DWORD kKwanStartTime = 1000;
constexpr DWORD kPauseAfterStxStop = 50;

// Gives a driver that has answered, and closes one that has not.
Driver KeptIf(bool answered, Driver driver) {
  if (answered) return driver;
  driver->Close();
  return nullptr;
}

std::string VersionOf(ModuleDriver& driver) { return driver.GetVersionText().value_or(""); }

bool IsHostRadioVersion(std::string_view version) {
  return version.starts_with("PZ-DX5500:1.4") || version.starts_with("PZ-DX5500:1.5");
}

// The KWAN library also gets an answer from the firmware that is meant for PZDRFID.
bool IsKwanVersion(std::string_view version) {
  constexpr std::size_t kShortest = 7;
  constexpr std::size_t kNumberFromEnd = 17;
  if (!version.starts_with("KWAN") || version.size() < kShortest) return false;
  if (version.size() < kNumberFromEnd) return true;
  const std::string_view number = version.substr(version.size() - kNumberFromEnd);
  return !number.starts_with("v1.4") && !number.starts_with("v1.5");
}

}  // namespace

// Adding a kind of module is adding its row. Detection probes in this order, and each probe sends
// its bytes to every module that comes after it, so a new kind goes last.
const ModuleKind ModuleFinder::kKinds[] = {
    // letter, speed, power memory, probe, reconnection
    {TEXT('n'), kModuleBaudRate, PowerMemory::kReset, &ModuleFinder::ProbeHostRadio,
     &ModuleFinder::ReconnectHostRadio},
    {TEXT('m'), kModuleBaudRate, PowerMemory::kRestoredWhenUnset, &ModuleFinder::ProbeKwan,
     &ModuleFinder::ReconnectKwan},
    {TEXT('M'), kModuleBaudRate, PowerMemory::kRestoredWhenUnset, &ModuleFinder::ProbeStx,
     &ModuleFinder::ReconnectStx},
    {TEXT('N'), kModuleBaudRate, PowerMemory::kRestoredWhenUnset, &ModuleFinder::ProbeTilde,
     &ModuleFinder::ReconnectTilde},
    {TEXT('A'), kLegacyBaudRate, PowerMemory::kUnused, &ModuleFinder::ProbeLegacy,
     &ModuleFinder::ReconnectLegacy},
};

const ModuleKind* ModuleFinder::KindOf(std::optional<WCHAR> letter) {
  for (const ModuleKind& kind : kKinds) {
    if (kind.letter == letter) return &kind;
  }
  return nullptr;
}

// ---- The remembered module ----

Driver ModuleFinder::ConnectSaved(const std::shared_ptr<LegacyReader>& legacy) {
  const ModuleKind* const kind = KindOf(RecallKind());
  if (!kind) return nullptr;
  unopened_legacy_ = legacy;
  return (this->*kind->reconnect)(RecallModule(kind->letter, kind->power_memory));
}

Driver ModuleFinder::ReconnectHostRadio(const RememberedModule& /*saved*/) {
  WriteCommCfg(TEXT("COM8:"));
  const auto binding = std::make_shared<HostRadioBinding>();
  return KeptIf(binding->Open(), binding);
}

Driver ModuleFinder::ReconnectKwan(const RememberedModule& saved) {
  const auto binding = std::make_shared<KwModuleBinding>();
  return KeptIf(binding->Connect(saved.port), binding);
}

Driver ModuleFinder::ReconnectStx(const RememberedModule& saved) {
  const auto reader = std::make_shared<StxModuleReader>(status_text_);
  if (!reader->Open(saved.port.c_str(), saved.baud_rate)) return nullptr;
  reader->StopReading();
  Sleep(kPauseAfterStxStop);
  return KeptIf(reader->GetVersionText().has_value(), reader);
}

Driver ModuleFinder::ReconnectTilde(const RememberedModule& saved) {
  const Driver reader = ProbeTilde(saved);
  if (reader) reader->SetPowerLevel(saved.power_level);
  return reader;
}

// A legacy reader fails to open with its port closed.
Driver ModuleFinder::ReconnectLegacy(const RememberedModule& saved) {
  const auto& reader = unopened_legacy_;
  return reader && reader->Open(saved.port.c_str(), saved.baud_rate) ? reader : nullptr;
}

// ---- Detection ----

Driver ModuleFinder::DetectModule() {
  const auto port = FindReaderPort();
  if (!port) return nullptr;
  WriteCommCfg(*port);
  for (const ModuleKind& kind : kKinds) {
    const ModuleLocation where{kind.letter, *port, kind.baud_rate};
    if (const Driver driver = (this->*kind.probe)(where)) {
      driver->SelectProtocol(protocol_code_);
      RememberModule(where);
      return driver;
    }
  }
  return nullptr;
}

Driver ModuleFinder::ProbeHostRadio(const ModuleLocation& /*where*/) {
  const auto binding = std::make_shared<HostRadioBinding>();
  Sleep(kHostRadioStartTime);
  return KeptIf(binding->Open() && IsHostRadioVersion(VersionOf(*binding)), binding);
}

Driver ModuleFinder::ProbeKwan(const ModuleLocation& where) {
  const auto binding = std::make_shared<KwModuleBinding>();
  Sleep(kKwanStartTime);
  return KeptIf(binding->Connect(where.port) && IsKwanVersion(VersionOf(*binding)), binding);
}

Driver ModuleFinder::ProbeStx(const ModuleLocation& where) {
  const auto reader = std::make_shared<StxModuleReader>(status_text_);
  return KeptIf(reader->Open(where.port.c_str(), where.baud_rate) && !VersionOf(*reader).empty(),
                reader);
}

Driver ModuleFinder::ProbeTilde(const ModuleLocation& where) {
  const auto reader = std::make_shared<TildeModuleReader>();
  return KeptIf(reader->Open(where.port.c_str(), where.baud_rate) && !VersionOf(*reader).empty(),
                reader);
}

Driver ModuleFinder::ProbeLegacy(const ModuleLocation& where) {
  const auto reader = LegacyReader::ForProtocol(protocol_code_, legacy_port_);
  return reader ? KeptIf(reader->Open(where.port.c_str(), where.baud_rate), reader) : nullptr;
}

}  // namespace ov410::readerfront
