// Which ports there are, and the system's calls on them.

#include "wince/src/ports.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <string>

#include "wince/src/forever.h"
#include "wince/src/port.h"
#include "wince/src/text.h"

namespace wince {
namespace {

// Lets a port be opened with nothing attached to it: what the program writes is dropped, and no
// answer comes.
class SilentDevice final : public control::SerialDevice {
  void OnReceive(std::span<const std::uint8_t>) override {}
};

struct PortTable {
  struct Slot {
    std::shared_ptr<control::SerialDevice> device;
    std::shared_ptr<Port> open_port;
  };

  PortTable() {
    // The other slots start without a device, so opening one fails unless AttachDevice or a
    // TERMINAL_COM variable supplies a line.
    for (const int built_in : {1, 6, 8, 9}) {
      slots[built_in].device = std::make_shared<SilentDevice>();
    }
  }

  // SettingsOfPort takes the system lock while holding this mutex, so nothing may take this mutex
  // while holding the system lock. Port::OnClose therefore calls ReleasePort before it locks.
  std::mutex mutex;
  std::array<Slot, 10> slots;
};

std::optional<int> NumberOf(std::u16string_view name) {
  // Exactly one digit and the colon: "com9:" gives 9, while "COM9" and "COM10:" are refused.
  if (name.size() != 5 || !EqualIgnoringCase(name.substr(0, 3), u"COM") || name[3] < u'0' ||
      name[3] > u'9' || name[4] != u':') {
    return std::nullopt;
  }
  return name[3] - u'0';
}

// Runs one of the system's calls on the port behind `handle`. An action without a result succeeds.
template <typename Action>
BOOL WithPort(std::string_view call, HANDLE handle, Action action) {
  const auto port = MustFail(call) ? nullptr : Find<Port>(handle);
  if (!port) return FALSE;
  if constexpr (std::is_void_v<decltype(action(*port))>) {
    action(*port);
    return TRUE;
  } else {
    return action(*port);
  }
}

}  // namespace

std::shared_ptr<Object> OpenPort(std::u16string_view name) {
  const auto number = NumberOf(name);
  if (!number) return Fail(ERROR_FILE_NOT_FOUND, nullptr);

  const auto port = std::make_shared<Port>(*number);
  std::shared_ptr<control::SerialDevice> device;
  {
    auto& table = Forever<PortTable>();
    const std::lock_guard lock(table.mutex);
    PortTable::Slot& slot = table.slots[*number];
    if (slot.open_port) return Fail(ERROR_ACCESS_DENIED, nullptr);
    // The slot is claimed in the same locked step as the test above, so two threads cannot both
    // open the port. The lock ends before the line is opened, because ReleasePort takes the same
    // mutex.
    slot.open_port = port;
    device = slot.device;
  }

  // A variable such as TERMINAL_COM9 that is not empty takes precedence over the attached device.
  const char* tty = std::getenv(("TERMINAL_COM" + std::to_string(*number)).c_str());
  if (port->Connect(tty && *tty ? OpenTty(tty, *port) : OpenDevice(device, *port))) return port;
  // Without this, a failed open would leave the port refused as in use.
  ReleasePort(*number);
  return nullptr;
}

void ReleasePort(int number) {
  auto& table = Forever<PortTable>();
  const std::lock_guard lock(table.mutex);
  table.slots[number].open_port = nullptr;
}

void control::AttachDevice(int number, std::shared_ptr<SerialDevice> device) {
  auto& table = Forever<PortTable>();
  const std::lock_guard lock(table.mutex);
  // The swap leaves the old device in the parameter, which is destroyed after the lock is
  // released. A port already open keeps the device it was opened with. A number outside 0 to 9
  // throws std::out_of_range.
  table.slots.at(number).device.swap(device);
}

std::optional<control::PortSettings> control::SettingsOfPort(int number) {
  auto& table = Forever<PortTable>();
  const std::lock_guard lock(table.mutex);
  const auto& port = table.slots.at(number).open_port;
  return port ? std::optional(port->Settings()) : std::nullopt;
}

}  // namespace wince

using namespace wince;

BOOL GetCommState(HANDLE handle, DCB* state) {
  return WithPort(__func__, handle, [=](Port& port) { *state = port.Settings().state; });
}

BOOL SetCommState(HANDLE handle, DCB* state) {
  return WithPort(__func__, handle, [=](Port& port) { return port.SetState(*state); });
}

BOOL SetCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts) {
  return WithPort(__func__, handle, [=](Port& port) { port.SetTimeouts(*timeouts); });
}

BOOL SetupComm(HANDLE handle, DWORD, DWORD) {
  // The requested queue sizes are ignored; the call only checks the handle.
  return WithPort(__func__, handle, [](Port&) {});
}

BOOL SetCommMask(HANDLE handle, DWORD events) {
  return WithPort(__func__, handle, [=](Port& port) { port.SetEventMask(events); });
}

BOOL WaitCommEvent(HANDLE handle, LPDWORD events, LPOVERLAPPED) {
  // The overlapped argument is ignored: the call blocks until the wait ends.
  return WithPort(__func__, handle, [=](Port& port) { return port.WaitForEvents(*events); });
}

BOOL PurgeComm(HANDLE handle, DWORD actions) {
  return WithPort(__func__, handle, [=](Port& port) { port.Purge(actions); });
}

BOOL ClearCommError(HANDLE handle, LPDWORD errors, COMSTAT* status) {
  return WithPort(__func__, handle, [=](Port& port) {
    // TakeErrors writes a status in any case, so a caller that passes null needs a spare one. The
    // errors are cleared even if the caller does not ask for them.
    COMSTAT unwanted;
    const DWORD taken = port.TakeErrors(status ? *status : unwanted);
    if (errors) *errors = taken;
  });
}
