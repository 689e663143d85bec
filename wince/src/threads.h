#pragma once

#include <functional>

namespace wince {

// Starts a thread of the layer's own that the virtual clock knows of and that never ends.
void StartServiceThread(std::function<void()> body);

}  // namespace wince
