#include "platform/scanners/barcode.h"

#include <algorithm>

#include "common/text.h"

namespace ov410::platform {

bool ResultBuffers::Fill(const std::optional<Barcode>& barcode) const {
  if (!barcode) return false;
  CopyText(barcode->text, text, barcode->text.size() + 1);
  CopyText(barcode->name, name, barcode->name.size() + 1);
  CopyText(barcode->letter, letter, barcode->letter.size() + 1);
  return true;
}

bool ResultBuffers::FillOrWipe(const std::optional<Barcode>& barcode, std::size_t text_capacity,
                               std::size_t name_capacity) const {
  if (Fill(barcode)) return true;
  std::fill_n(text, TextAt(text, text_capacity).size(), TEXT('\0'));
  std::fill_n(name, TextAt(name, name_capacity).size(), TEXT('\0'));
  return false;
}

}  // namespace ov410::platform
