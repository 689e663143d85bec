#pragma once

#include <memory>
#include <string_view>

#include "wince/src/handles.h"

namespace wince {

// Opens a name that ends in a colon: a driver or a serial port. Gives null, with the last error
// set, if that fails.
std::shared_ptr<Object> OpenNamedDevice(std::u16string_view name);

}  // namespace wince
