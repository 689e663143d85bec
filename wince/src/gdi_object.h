#pragma once

#include "wince/src/handles.h"

namespace wince {

// Whatever DeleteObject takes.
class GdiObject : public Object {};

}  // namespace wince
