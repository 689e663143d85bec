#include "common/device/configuration.h"

#include <algorithm>

#include "common/device/settings.h"
#include "common/registry_key.h"
#include "common/text.h"

namespace ov410 {

DWORD ModuleValue(const WCHAR* name) { return ReadDwordSetting(kConfigKey, name); }

WideString ReadBoardVersion() {
  constexpr std::size_t kMaxBytes = 260;
  return RegistryKey::Open(HKEY_LOCAL_MACHINE, TEXT("System\\CurrentControlSet\\Control\\Version"))
      .GetString(TEXT("Ver"), kMaxBytes)
      .value_or(TEXT(""));
}

bool BoardIsOneOf(std::initializer_list<WideView> prefixes) {
  const WideString version = ReadBoardVersion();
  return std::ranges::any_of(prefixes,
                             [&](auto prefix) { return StartsWithIgnoringCase(version, prefix); });
}

bool IsRedirectedBoard() {
  return BoardIsOneOf({TEXT("OG"), TEXT("OH"), TEXT("OI"), TEXT("OJ"), TEXT("OK")});
}

bool HasExtendedRules() { return ModuleValue(module_value::kExtendedRules) == 1; }

bool UsesPowerCode() { return ModuleValue(module_value::kUsesPowerCode) != 0; }

bool StaysOnStgp1(const WCHAR* module) { return HasExtendedRules() && ModuleValue(module) == 1; }

}  // namespace ov410
