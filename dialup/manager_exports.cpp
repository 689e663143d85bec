// The exports of TLVXCERASAPI.

#include <ov410/tlvxcerasapi.h>

#include <optional>

#include "common/device/board.h"
#include "common/guarded.h"
#include "dialup/ras_manager.h"

using namespace ov410;
using namespace ov410::dialup;

namespace {

// With a sub-code, the same two codes mean other things to the board.
constexpr DWORD IOCTL_CDMA_POWER_ON = OemCode(0x80B);
constexpr DWORD IOCTL_CDMA_POWER_DOWN = OemCode(0x80C);

std::optional<CERasManager> manager;

int SendToBoard(DWORD code) { return KernelIoControl(code, nullptr, 0, nullptr, 0, nullptr); }

}  // namespace

int tlvxPowerOnCDMA() { return SendToBoard(IOCTL_CDMA_POWER_ON); }
int tlvxPowerDownCDMA() { return SendToBoard(IOCTL_CDMA_POWER_DOWN); }

int tlvxCreateCERasManager() {
  manager.emplace();
  return 1;
}

int tlvxRemoveCERasManager(const WCHAR* entry) {
  if (manager) Guarded([&] { manager->RemoveEntry(entry); });
  manager.reset();
  return 1;
}

DWORD tlvxRasDataConnect(const WCHAR* entry, const WCHAR* device, const WCHAR* user,
                         const WCHAR* password, const WCHAR* phone_number, HWND window) {
  if (!manager) return ERROR_INVALID_HANDLE;
  return Guarded(DWORD{ERROR_NOT_ENOUGH_MEMORY}, [&] {
    return manager->Connect({entry, device, user, password, phone_number}, window);
  });
}

int tlvxRasDataDisconnect(const WCHAR* entry) {
  return Guarded(false, [&] { return manager && manager->Disconnect(entry); });
}

int tlvxGetRasStatus() { return manager ? manager->State() : -1; }

int tlvxSearchModem(const WCHAR* text) {
  return Guarded(false, [&] { return manager && text && HasModemNamed(text); });
}
