#include "dialup/modem_entry.h"

#include <ras.h>

#include <cstddef>

#include "common/text.h"
#include "dialup/ras_records.h"

namespace ov410::dialup {
namespace {

constexpr DWORD kKorea = 82;
constexpr WideView kSeoul = TEXT("2");

constexpr DWORD kPppOptions = RASEO_IpHeaderCompression | RASEO_RemoteDefaultGateway |
                              RASEO_DisableLcpExtensions | RASEO_SwCompression |
                              RASEO_UseLogonCredentials;

constexpr DWORD kHardwareFlowControl = 0x10;
constexpr DWORD kToneDialling = 0x100;

// The device configuration, as the modem driver reads it.
struct ModemConfigBlock {
  WORD version = 0x10;
  WORD wait_for_bong = 0;
  DWORD call_setup_seconds = 120;
  DWORD modem_options = kToneDialling | kHardwareFlowControl;
  DWORD baud_rate = 115200;
  WORD options = 0;
  BYTE data_bits = 8;
  BYTE stop_bits = ONESTOPBIT;
  BYTE parity = NOPARITY;
  BYTE alignment = 0;
  WCHAR dial_modifier[115] = TEXT("at+crm=1");  // Asks the modem for packet data.
};
static_assert(sizeof(ModemConfigBlock) == 252 && offsetof(ModemConfigBlock, dial_modifier) == 22);

}  // namespace

DWORD CreateRasEntry(const WCHAR* name, WideView device, WideView phone_number) {
  auto entry = Blank<RASENTRY>();
  const auto describe_link = [&](DWORD options) {
    entry.dwfOptions = options;
    SetField(entry.szAreaCode, kSeoul);
    SetField(entry.szLocalPhoneNumber, phone_number);
    entry.dwfNetProtocols = RASNP_Ip;
    entry.dwFramingProtocol = RASFP_Ppp;
    SetField(entry.szDeviceType, RASDT_Modem);
    SetField(entry.szDeviceName, device);
  };

  // A first write without the configuration lets the system fill in its own defaults.
  entry.dwCountryCode = kKorea;
  describe_link(RASEO_ModemLights);
  DWORD size = sizeof entry;
  if (const DWORD error = RasSetEntryProperties(nullptr, name, &entry, size, nullptr, 0)) {
    return error;
  }
  RasGetEntryProperties(nullptr, name, &entry, &size, nullptr, nullptr);

  describe_link(kPppOptions);
  ModemConfigBlock configuration;
  const DWORD error =
      RasSetEntryProperties(nullptr, name, &entry, sizeof entry,
                            reinterpret_cast<BYTE*>(&configuration), sizeof configuration);
  // An entry that exists is never written again, so half of one must not stay.
  if (error) RasDeleteEntry(nullptr, name);
  return error;
}

}  // namespace ov410::dialup
