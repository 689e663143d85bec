#pragma once

#include <windows.h>

#include <memory>

namespace ov410 {

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// Owns a handle of the system; empty when the call that should have made it gave null.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// For the result of CreateFileW, which fails with another value than null.
inline UniqueHandle OwnFileHandle(HANDLE handle) {
  return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

}  // namespace ov410
