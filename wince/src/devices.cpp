// The names of devices, and the one that is not a serial port: the Bluetooth driver.

#include "wince/src/devices.h"

#include <winioctl.h>

#include "wince/control/bluetooth.h"
#include "wince/src/forever.h"
#include "wince/src/journal.h"
#include "wince/src/ports.h"
#include "wince/src/text.h"

namespace wince {
namespace {

struct BluetoothDriver final : Object {};

}  // namespace

std::shared_ptr<Object> OpenNamedDevice(std::u16string_view name) {
  if (EqualIgnoringCase(name, u"BTD0:")) return std::make_shared<BluetoothDriver>();
  return OpenPort(name);
}

std::vector<control::BluetoothRequest> control::TakeBluetoothRequests() {
  return Forever<Journal<BluetoothRequest>>().Take();
}

}  // namespace wince

using namespace wince;

BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID input, DWORD input_size, LPVOID, DWORD,
                     LPDWORD size_returned, LPOVERLAPPED) {
  if (!Find<BluetoothDriver>(device)) return FALSE;
  if (!input && input_size > 0) return Fail(ERROR_INVALID_PARAMETER);
  const auto* bytes = static_cast<const BYTE*>(input);
  Forever<Journal<control::BluetoothRequest>>().Add({code, {bytes, bytes + input_size}});
  if (size_returned) *size_returned = 0;
  return TRUE;
}
