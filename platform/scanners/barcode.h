// A decoded barcode, and its way into an application's buffers.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

#include "common/text.h"

namespace ov410::platform {

struct Barcode {
  WideString text;
  WideString name;    // Of the symbology; may be empty.
  WideString letter;  // The engine's code for the symbology: one character or none.

  bool operator==(const Barcode&) const = default;
};

// The three buffers of a result export. No engine gives more than its export's buffers hold.
struct ResultBuffers {
  bool AllGiven() const { return text && name && letter; }

  // Copies the barcode if there is one, and says whether there was.
  bool Fill(const std::optional<Barcode>& barcode) const;

  // Without a barcode, this overwrites the text and the name that the buffers hold with zeros.
  bool FillOrWipe(const std::optional<Barcode>& barcode, std::size_t text_capacity,
                  std::size_t name_capacity) const;

  WCHAR* text;
  WCHAR* name;
  WCHAR* letter;
};

}  // namespace ov410::platform
