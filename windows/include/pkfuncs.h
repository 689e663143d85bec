/* Windows CE declares these here; on desktop Windows they come from cecalls.h. */
#pragma once

#include <cecalls.h>
