// The module's three sets of registers, as an application may reach them. `type` is one of the
// KW_REGISTER_ values.
#pragma once

#include <cstdint>
#include <optional>

#include "uhfmodule/module_link.h"

namespace ov410::uhfmodule {

std::optional<std::uint32_t> ReadRawRegister(ModuleLink& link, int type, std::uint16_t address);
bool WriteRawRegister(ModuleLink& link, int type, std::uint16_t address, std::uint32_t value);

}  // namespace ov410::uhfmodule
