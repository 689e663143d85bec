#pragma once

#include <windows.h>

#include <vector>

namespace wince::control {

struct BluetoothRequest {
  DWORD code = 0;
  std::vector<BYTE> input;

  bool operator==(const BluetoothRequest&) const = default;
};

// What the driver "BTD0:" has been sent since the last time this was asked, oldest first.
std::vector<BluetoothRequest> TakeBluetoothRequests();

}  // namespace wince::control
