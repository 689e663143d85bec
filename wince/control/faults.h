// Makes calls of the layer fail.
#pragma once

#include <limits>
#include <string_view>

namespace wince::control {

inline constexpr int kAlways = std::numeric_limits<int>::max();

// Lets `after` calls of the function named `call` through, then fails the next `times` of them with
// ERROR_GEN_FAILURE. Replaces what was arranged for that function before.
void MakeFail(std::string_view call, int times = 1, int after = 0);

}  // namespace wince::control
