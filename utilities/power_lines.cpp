#include "utilities/power_lines.h"

#include "common/device/board.h"
#include "common/device/configuration.h"
#include "common/device/controls.h"

namespace ov410::utilities {

int PowerGps(bool on) {
  if (!IsRedirectedBoard() || StaysOnStgp1(module_value::kGps)) {
    Board().Drive(Line::kStgp1, on);
  } else if (!UsesPowerCode()) {
    Board().Drive(Line::kStgp0, on);
  }
  return 1;
}

int ControlPogoPin1(int level) {
  if (!IsRedirectedBoard()) return ControlPogoPin(Line::kStgp0, level);
  Board board;
  board.Switch(ControlCode::kModulePower, static_cast<std::uint8_t>(level) == 1);
  return board.last_line_result();
}

int ControlPogoPin2(int level) {
  const bool on_stgp1 = !IsRedirectedBoard() || StaysOnStgp1(module_value::kHfReader) ||
                        StaysOnStgp1(module_value::kGps);
  return ControlPogoPin(on_stgp1 ? Line::kStgp1 : Line::kStgp0, level);
}

}  // namespace ov410::utilities
