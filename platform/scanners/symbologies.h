// The names of the barcode symbologies. Each engine has its own codes and its own spelling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ov410::platform {

// Empty for an unknown letter. EAN-8 and EAN-13 share theirs, so the text's length decides.
std::u16string_view SerialCodeIdName(char16_t letter, std::size_t text_length);

// "Unknown" for an unknown type.
std::u16string_view SsiCodeTypeName(std::uint8_t code_type);

// Empty for an unknown identifier.
std::u16string_view ImagerSymbologyName(char16_t identifier);

}  // namespace ov410::platform
