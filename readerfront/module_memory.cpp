#include "readerfront/module_memory.h"

#include "common/device/configuration.h"
#include "common/file.h"
#include "common/registry_key.h"
#include "common/text.h"
#include "readerfront/module_library.h"

namespace ov410::readerfront {
namespace {

constexpr WCHAR kMemoryKey[] = u"SOFTWARE\\RFID";
constexpr WCHAR kKindValue[] = u"FLAG";
constexpr WCHAR kPortValue[] = u"PORT";
constexpr WCHAR kBaudRateValue[] = u"BAUDRATE";
constexpr WCHAR kPowerValue[] = u"M_POWER";

constexpr std::u16string_view kKindLetters = u"AMNmn";
constexpr DWORD kNoPowerLevel = 255;
constexpr std::size_t kLongestPortName = 7;

std::u16string TextOf(const RegistryKey& key, const WCHAR* name) {
  constexpr std::size_t kMaxBytes = 512;
  return key.GetString(name, kMaxBytes).value_or(u"");
}

}  // namespace

std::optional<RememberedModule> RecallModule() {
  RegistryKey key = RegistryKey::Open(HKEY_LOCAL_MACHINE, kMemoryKey);
  const std::u16string letter = TextOf(key, kKindValue);
  if (letter.size() != 1 || kKindLetters.find(letter) == kKindLetters.npos) return std::nullopt;

  const ModuleKind kind{letter[0]};
  DWORD power_level = key.GetDword(kPowerValue);
  if (kind == ModuleKind::kHostRadio || (power_level == 0 && kind != ModuleKind::kLegacy)) {
    power_level = kNoPowerLevel;
    key.SetDword(kPowerValue, power_level);
  }
  return RememberedModule{
      {kind, TextOf(key, kPortValue).substr(0, kLongestPortName), key.GetDword(kBaudRateValue)},
      static_cast<std::uint8_t>(power_level)};
}

void RememberModule(const ModuleLocation& module) {
  RegistryKey key = RegistryKey::Create(HKEY_LOCAL_MACHINE, kMemoryKey);
  key.SetString(kKindValue, std::u16string(1, static_cast<char16_t>(module.kind)));
  key.SetString(kPortValue, module.port);
  key.SetDword(kBaudRateValue, module.baud_rate);
  key.SetDword(kPowerValue, kNoPowerLevel);
}

std::optional<std::u16string> FindReaderPort() {
  // The English system loads its drivers in another order.
  const WCHAR* const likeliest =
      ReadBoardVersion().ends_with(u"EN") ? u"Drivers\\Active\\51" : u"Drivers\\Active\\53";
  for (const WCHAR* driver : {likeliest, u"Drivers\\Active\\13", u"Drivers\\Active\\54"}) {
    const std::u16string name = TextOf(RegistryKey::Open(HKEY_LOCAL_MACHINE, driver), u"Name");
    if (name.starts_with(u"COM") || name.starts_with(u"com")) {
      return name.substr(0, kLongestPortName);
    }
  }
  return std::nullopt;
}

void WriteCommCfg(std::u16string_view port_name) {
  constexpr std::size_t kComparedSize = 10;
  const char16_t digit = port_name.size() > 3 ? port_name[3] : u'0';
  const std::string content =
      Format("Port=%d\r\n", digit >= u'0' && digit <= u'9' ? digit - u'0' : 0);

  // The file lies on flash memory, and seldom changes.
  const std::u16string path = InApplicationDirectory(u"RFIDcomm.cfg");
  if (AsText(File(path.c_str(), GENERIC_READ, OPEN_EXISTING).Read(kComparedSize)) == content)
    return;
  DeleteFileW(path.c_str());
  File(path.c_str(), GENERIC_WRITE, CREATE_ALWAYS).Write(AsBytes(content));
}

bool IsModulePowered() {
  return TextOf(RegistryKey::Open(HKEY_LOCAL_MACHINE, u"Ident"), u"rfpowerStatus") == u"ON";
}

}  // namespace ov410::readerfront
