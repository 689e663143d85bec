#pragma once

#include <vector>

namespace wince::control {

enum class Cursor { kNone, kArrow, kWait };

// The cursors that have been set since the last time this was asked, oldest first.
std::vector<Cursor> TakeCursors();

}  // namespace wince::control
