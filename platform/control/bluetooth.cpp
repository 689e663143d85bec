#include "platform/control/bluetooth.h"

#include <winioctl.h>

#include <span>

#include "common/device/board.h"
#include "common/device/configuration.h"
#include "common/device/radio_state.h"
#include "common/unique_handle.h"

namespace ov410::platform {
namespace {

// The driver's control codes.
constexpr DWORD kSelectTransport = 0x01040008;
constexpr DWORD kStartStack = 0x0104000C;

void ShowFailure(const WCHAR* text) { MessageBoxW(nullptr, text, nullptr, MB_OK); }

// Whether the driver could be opened; what it makes of the request is not looked at.
bool SendToDriver(DWORD code, std::span<WCHAR> input = {}) {
  const UniqueHandle driver = OwnFileHandle(CreateFileW(TEXT("BTD0:"), GENERIC_READ | GENERIC_WRITE,
                                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                        OPEN_EXISTING, 0, nullptr));
  if (!driver) return false;
  DeviceIoControl(driver.get(), code, input.data(), input.size_bytes(), nullptr, 0, nullptr,
                  nullptr);
  return true;
}

}  // namespace

bool HasBluetoothDriver() { return BoardIsOneOf({TEXT("OA"), TEXT("OE")}); }

void InitializeBluetooth() {
  SaveRadioState(kBluetoothRecord, true);
  Board().Switch(ControlCode::kBluetoothPower, true);
  if (!HasBluetoothDriver()) {
    ShowFailure(TEXT("Sam Fail"));
    return;
  }
  WCHAR transport[] = TEXT("card");
  if (!SendToDriver(kSelectTransport, transport)) ShowFailure(TEXT("Fail1"));
  if (!SendToDriver(kStartStack)) ShowFailure(TEXT("Fail2"));
}

bool SwitchBluetooth(int on) {
  if (on == 1 && HasBluetoothDriver()) {
    InitializeBluetooth();
    return true;
  }
  Board().Switch(ControlCode::kBluetoothPower, on == 1);
  return SaveRadioState(kBluetoothRecord, on != 0);
}

int QueryBluetooth() { return Board().Query(ControlCode::kBluetoothPower, kQueryState); }

}  // namespace ov410::platform
