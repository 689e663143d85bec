#pragma once

#include <cstddef>
#include <string_view>

#include "common/lock.h"
#include "common/text.h"

namespace ov410::readerfront {

// A text that the library hands out by pointer. It never moves, and is always terminated.
template <std::size_t Size>
class TextField {
 public:
  const char* Store(std::string_view text) {
    const Lock lock(lock_);
    CopyText(text, text_, Size);
    return text_;
  }

 private:
  CriticalSection lock_;
  char text_[Size] = {};
};

using StatusText = TextField<150>;

}  // namespace ov410::readerfront
