#include "readerfront/module_memory.h"

#include "common/device/configuration.h"
#include "common/file.h"
#include "common/registry_key.h"
#include "common/text.h"
#include "common/this_library.h"

namespace ov410::readerfront {
namespace {

constexpr WCHAR kMemoryKey[] = TEXT("SOFTWARE\\RFID");
constexpr WCHAR kKindValue[] = TEXT("FLAG");
constexpr WCHAR kPortValue[] = TEXT("PORT");
constexpr WCHAR kBaudRateValue[] = TEXT("BAUDRATE");
constexpr WCHAR kPowerValue[] = TEXT("M_POWER");

constexpr DWORD kNoPowerLevel = 255;
constexpr std::size_t kLongestPortName = 7;

WideString TextOf(const RegistryKey& key, const WCHAR* name) {
  constexpr std::size_t kMaxBytes = 512;
  return key.GetString(name, kMaxBytes).value_or(TEXT(""));
}

}  // namespace

std::optional<WCHAR> RecallKind() {
  const WideString letter = TextOf(RegistryKey::Open(HKEY_LOCAL_MACHINE, kMemoryKey), kKindValue);
  if (letter.size() != 1) return std::nullopt;
  return letter[0];
}

RememberedModule RecallModule(WCHAR kind, PowerMemory power) {
  RegistryKey key = RegistryKey::Open(HKEY_LOCAL_MACHINE, kMemoryKey);
  DWORD power_level = key.GetDword(kPowerValue);
  if (power == PowerMemory::kReset ||
      (power == PowerMemory::kRestoredWhenUnset && power_level == 0)) {
    power_level = kNoPowerLevel;
    key.SetDword(kPowerValue, power_level);
  }
  return RememberedModule{
      {kind, TextOf(key, kPortValue).substr(0, kLongestPortName), key.GetDword(kBaudRateValue)},
      static_cast<std::uint8_t>(power_level)};
}

void RememberModule(const ModuleLocation& module) {
  RegistryKey key = RegistryKey::Create(HKEY_LOCAL_MACHINE, kMemoryKey);
  key.SetString(kKindValue, WideString(1, module.kind));
  key.SetString(kPortValue, module.port);
  key.SetDword(kBaudRateValue, module.baud_rate);
  key.SetDword(kPowerValue, kNoPowerLevel);
}

std::optional<WideString> FindReaderPort() {
  // The English system loads its drivers in another order.
  const WCHAR* const likeliest = ReadBoardVersion().ends_with(TEXT("EN"))
                                     ? TEXT("Drivers\\Active\\51")
                                     : TEXT("Drivers\\Active\\53");
  for (const WCHAR* driver :
       {likeliest, TEXT("Drivers\\Active\\13"), TEXT("Drivers\\Active\\54")}) {
    const WideString name = TextOf(RegistryKey::Open(HKEY_LOCAL_MACHINE, driver), TEXT("Name"));
    if (name.starts_with(TEXT("COM")) || name.starts_with(TEXT("com"))) {
      return name.substr(0, kLongestPortName);
    }
  }
  return std::nullopt;
}

void WriteCommCfg(WideView port_name) {
  constexpr std::size_t kComparedSize = 10;
  const WCHAR digit = port_name.size() > 3 ? port_name[3] : TEXT('0');
  const std::string content =
      Format("Port=%d\r\n", digit >= TEXT('0') && digit <= TEXT('9') ? digit - TEXT('0') : 0);

  // The file lies on flash memory, and seldom changes.
  const WideString path = InApplicationFolder(TEXT("RFIDcomm.cfg"));
  if (AsText(File(path.c_str(), GENERIC_READ, OPEN_EXISTING).Read(kComparedSize)) == content)
    return;
  DeleteFileW(path.c_str());
  File(path.c_str(), GENERIC_WRITE, CREATE_ALWAYS).Write(AsBytes(content));
}

bool IsModulePowered() {
  return TextOf(RegistryKey::Open(HKEY_LOCAL_MACHINE, TEXT("Ident")), TEXT("rfpowerStatus")) ==
         TEXT("ON");
}

}  // namespace ov410::readerfront
