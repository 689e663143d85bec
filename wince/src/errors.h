// How calls of the layer fail.
#pragma once

#include <windows.h>

#include <string_view>

namespace wince {

// Sets the last error and gives the call's failure result.
template <typename Result = BOOL>
Result Fail(DWORD error, Result result = {}) {
  SetLastError(error);
  return result;
}

// Whether a test has asked for this call to fail; if so, the last error is set. Pass __func__.
bool MustFail(std::string_view call);

}  // namespace wince
