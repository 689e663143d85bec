#include "tests/fuzz/fuzz.h"
#include "wince/src/registry_format.h"

// Whatever is accepted as a registry survives being written and read again.
OV410_FUZZ_TARGET(input) {
  const auto parsed = wince::ParseRegistry(ov410::AsText(input));
  const auto* keys = std::get_if<wince::RegistryKeys>(&parsed);
  if (!keys) return;
  const auto reparsed = wince::ParseRegistry(wince::FormatRegistry(*keys));
  ov410::fuzz::Require(std::get<wince::RegistryKeys>(reparsed) == *keys);
}
