#include "common/device/controls.h"

#include "common/device/configuration.h"

namespace ov410 {
namespace {

constexpr std::uint8_t kQueryBrightness = 4;
constexpr std::uint8_t kQueryGunGrip = 4;
constexpr std::uint8_t kQueryFnKey = 0;

}  // namespace

int RouteSharedUart(int target) { return Board().Send(ControlCode::kSharedUart, target); }

int SelectExternalUart(int target) { return Board().Send(ControlCode::kExternalUart, target); }

int SetLcdBrightness(int level) { return Board().Send(ControlCode::kLcdBacklight, level); }

int QueryLcdBrightness() { return Board().Query(ControlCode::kLcdBacklight, kQueryBrightness); }

int SwitchKeypadBacklight(int on) { return Board().Switch(ControlCode::kKeypadBacklight, on == 1); }

int SwitchCameraFlash(int on) {
  // The other sub-codes of this code belong to other lines.
  return on == 0 || on == 1 ? Board().Send(ControlCode::kAuxiliaryLines, on) : 0;
}

int SwitchVibrator(int on) { return Board().Switch(ControlCode::kVibrator, on == 1); }

int QueryFnKey() { return Board().Query(ControlCode::kFnKey, kQueryFnKey); }

int QueryGunGrip() { return Board().Query(ControlCode::kSharedUart, kQueryGunGrip); }

int Reboot() { return Board().Send(ControlCode::kReboot); }

int ControlPogoPin(Line line, int level) {
  Board board;
  const auto low_byte = static_cast<std::uint8_t>(level);
  if (low_byte <= 1) return board.Drive(line, low_byte == 1);
  board.Prepare(line);
  return board.last_line_result();
}

int ControlPogoPin3(int level) {
  return IsRedirectedBoard() ? 0 : ControlPogoPin(Line::kStgp1, level);
}

}  // namespace ov410
