// The step from an export to the attached module.
#pragma once

#include <functional>

#include "readerfront/reader_front.h"

namespace ov410::readerfront {

// Runs an operation on the attached module. If that throws, the result is that of no module.
template <typename Operation, typename... Arguments>
auto Serve(Operation operation, Arguments&&... arguments) noexcept {
  try {
    return std::invoke(operation, *Front().Module(), arguments...);
  } catch (...) {
    return std::invoke(operation, ReaderModule(), arguments...);
  }
}

}  // namespace ov410::readerfront
