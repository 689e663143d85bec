#include "common/device/wlan.h"

#include "common/device/board.h"
#include "common/device/configuration.h"
#include "common/device/radio_state.h"
#include "common/event.h"

namespace ov410 {
namespace {

// Sub-codes of the auxiliary lines.
constexpr std::uint8_t kWlanLineOn = 2;
constexpr std::uint8_t kWlanLineOff = 0;

void PowerWlan(bool on) {
  Board board;
  if (ModuleValue(module_value::kWlanIsCard) != 0) {
    // The CF card driver is made to believe that the card has been inserted or removed.
    Event(Event::kAutoReset, on ? TEXT("CFCDDetectInterrupt") : TEXT("CFCDRemoveInterrupt")).Set();
  } else {
    board.Switch(ControlCode::kWlanPower, on);
  }
  if (!IsRedirectedBoard()) {
    board.Send(ControlCode::kAuxiliaryLines, on ? kWlanLineOn : kWlanLineOff);
  }
}

}  // namespace

bool SwitchWlan(bool on) {
  PowerWlan(on);
  return SaveRadioState(kWlanRecord, on);
}

int QueryWlan() {
  return IsRedirectedBoard() ? 0 : Board().Query(ControlCode::kWlanPower, kQueryState);
}

}  // namespace ov410
