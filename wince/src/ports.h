// The serial ports by name: opening one, and letting it be opened again.
#pragma once

#include <memory>
#include <string_view>

#include "wince/src/handles.h"

namespace wince {

// Opens a name such as "COM9:". Gives null, with the last error set, if that fails.
std::shared_ptr<Object> OpenPort(std::u16string_view name);

// Lets COM<number> be opened again.
void ReleasePort(int number);

}  // namespace wince
