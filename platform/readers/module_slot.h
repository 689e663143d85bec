// The RF module slot, in which a 13.56 MHz reader or the smart module sits.
#pragma once

#include <windows.h>

#include "common/device/board.h"
#include "common/device/controls.h"
#include "platform/control/module_power.h"

namespace ov410::platform {

inline constexpr WCHAR kSlotPort[] = TEXT("COM9:");

// Routes the shared port to the slot and configures its power line.
inline void SelectSlot() {
  constexpr int kUartToSlot = 2;
  RouteSharedUart(kUartToSlot);
  ControlStgp1(SubCodeOf(Line::kStgp1, LineOperation::kConfigure));
}

inline void SlotOn() { ControlStgp1(SubCodeOf(Line::kStgp1, LineOperation::kSet)); }
inline void SlotOff() { ControlStgp1(SubCodeOf(Line::kStgp1, LineOperation::kClear)); }

}  // namespace ov410::platform
