// What the libraries had to say, since the last time it was asked for.
#pragma once

#include <string>
#include <vector>

namespace wince::control {

struct ShownBox {
  std::u16string text;
  std::u16string caption;

  bool operator==(const ShownBox&) const = default;
};

std::vector<ShownBox> TakeMessageBoxes();

// One entry for each call of OutputDebugStringW.
std::vector<std::u16string> TakeDebugOutput();

}  // namespace wince::control
