// The names of the barcode symbologies. Each engine has its own codes and its own spelling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/text.h"

namespace ov410::platform {

// Empty for an unknown letter. EAN-8 and EAN-13 share theirs, so the text's length decides.
WideView SerialCodeIdName(WCHAR letter, std::size_t text_length);

// "Unknown" for an unknown type.
WideView SsiCodeTypeName(std::uint8_t code_type);

// Empty for an unknown identifier.
WideView ImagerSymbologyName(WCHAR identifier);

}  // namespace ov410::platform
