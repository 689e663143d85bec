// Dial-up connections over a simulated link.

#include <algorithm>
#include <atomic>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "wince/control/clock.h"
#include "wince/control/dial_up.h"
#include "wince/src/desktop.h"
#include "wince/src/forever.h"
#include "wince/src/handles.h"
#include "wince/src/journal.h"
#include "wince/src/ras_records.h"

namespace wince {
namespace {

constexpr DWORD kWindowNotifier = 0xFFFFFFFF;

// In the order in which a successful dial enters them; ScheduleDial walks this list.
constexpr RASCONNSTATE kDialStates[] = {
    RASCS_OpenPort,        RASCS_PortOpened,          RASCS_ConnectDevice,
    RASCS_DeviceConnected, RASCS_AllDevicesConnected, RASCS_Authenticate,
    RASCS_Authenticated,   RASCS_Connected,
};
// An equal share for each of the eight states: a kDialTime of 800 would give 100 ms each, with
// RASCS_Connected at 800.
constexpr DWORD kTimePerState = control::kDialTime / std::size(kDialStates);

// Guarded by the system lock.
struct Connection {
  bool IsDown() const { return state == RASCS_Disconnected; }
  bool IsHungUp() const { return released_at.has_value(); }

  // A connection that is down stays so.
  void Enter(const SystemLock& lock, RASCONNSTATE new_state, DWORD new_error = ERROR_SUCCESS) {
    // The timers of ScheduleDial keep running after a failure or a hang-up. Without this test, a
    // later one would bring the connection back to life.
    if (IsDown()) return;
    state = new_state;
    error = new_error;
    Desktop& desktop = DesktopUnder(lock);
    // Looked up at each change, because the window may have been destroyed since the dial.
    if (const Window* target = window ? desktop.FindWindow(window) : nullptr) {
      desktop.queues[target->thread_id].posted.push_back(
          {window, WM_RASDIALEVENT, state, static_cast<LPARAM>(error), GetTickCount(), {}});
    }
  }

  std::u16string entry_name;
  RASENTRY entry{};
  HWND window = nullptr;
  RASCONNSTATE state = RASCS_OpenPort;
  DWORD error = ERROR_SUCCESS;
  // Holds the time at which the hang-up completes, which may lie ahead. Being down and being hung
  // up are separate: a failed or dropped link is down, but stays in the network until RasHangUp
  // sets this.
  std::optional<Time> released_at;  // Set by the hang-up.
};

struct Network {
  std::map<HRASCONN, std::shared_ptr<Connection>> connections;  // Oldest first.
  DWORD dial_error = ERROR_SUCCESS;
  DWORD hang_up_time = 0;
  Journal<RASDIALPARAMS> dials;
  Journal<HRASCONN> hang_ups;
};

// The network, without the connections whose hang-up is complete.
Network& NetworkUnder(const SystemLock&) {
  auto& network = Forever<Network>();
  // No timer removes connections; they are swept out whenever the network is next looked at. One
  // that was never hung up counts as kNever and stays.
  std::erase_if(network.connections, [](const auto& item) {
    return item.second->released_at.value_or(kNever) <= Now();
  });
  return network;
}

Connection* FindConnection(const SystemLock& lock, HRASCONN handle) {
  const auto& connections = NetworkUnder(lock).connections;
  const auto found = connections.find(handle);
  // The pointer is good only under the caller's lock, since a later sweep may erase the
  // connection.
  return found == connections.end() ? nullptr : found->second.get();
}

void ScheduleDial(const std::shared_ptr<Connection>& connection) {
  DWORD delay = 0;
  for (const RASCONNSTATE state : kDialStates) {
    // `delay` accumulates, so the states fall due at one, two, three shares of the time and so on.
    // Each timer shares ownership, so the connection outlives its removal from the network.
    control::After(delay += kTimePerState, [connection, state] {
      const SystemLock lock;
      // The error is read when the fourth state falls due, halfway through the dial, so a
      // SetDialError made before then still affects a dial in progress.
      const DWORD error = state == RASCS_DeviceConnected ? NetworkUnder(lock).dial_error : 0;
      connection->Enter(lock, error ? RASCS_Disconnected : state, error);
    });
  }
}

// A dial that fails keeps its connection, and with it the device, until it is hung up.
DWORD AwaitDial(const Connection& connection) {
  SystemLock lock;
  // Has no time limit: it relies on the timers of ScheduleDial, or on a hang-up or dropped link,
  // to change the state.
  lock.WaitUntil(kNever,
                 [&] { return connection.state == RASCS_Connected || connection.IsDown(); });
  if (!connection.IsDown()) return ERROR_SUCCESS;
  // A link that went down without an error of its own was hung up or dropped during the dial. It
  // must not be reported as success.
  return connection.error ? connection.error : ERROR_USER_DISCONNECTION;
}

// Until its connection has been hung up and let go, a device serves no other.
bool IsDeviceHeld(const SystemLock& lock, const RASENTRY& entry) {
  // The lookup sweeps first, so a device is free as soon as its hang-up time has passed. Refused
  // and failed connections count as holders too.
  return std::ranges::any_of(NetworkUnder(lock).connections, [&](const auto& item) {
    return std::u16string_view(item.second->entry.szDeviceName) == entry.szDeviceName;
  });
}

}  // namespace

void control::SetDialError(DWORD error) {
  const SystemLock lock;
  NetworkUnder(lock).dial_error = error;
}

void control::SetHangUpTime(DWORD milliseconds) {
  const SystemLock lock;
  NetworkUnder(lock).hang_up_time = milliseconds;
}

void control::DropLinks() {
  const SystemLock lock;
  for (const auto& item : NetworkUnder(lock).connections) {
    // The connections go down without an error and stay in the network, still holding their
    // devices, until they are hung up.
    item.second->Enter(lock, RASCS_Disconnected);
  }
}

std::vector<RASDIALPARAMS> control::TakeDials() { return Forever<Network>().dials.Take(); }

std::vector<HRASCONN> control::TakeHangUps() { return Forever<Network>().hang_ups.Take(); }

}  // namespace wince

using namespace wince;

DWORD RasDial(RASDIALEXTENSIONS*, LPCWSTR, RASDIALPARAMS* parameters, DWORD notifier_type,
              LPVOID notifier, HRASCONN* result) {
  if (MustFail(__func__)) return GetLastError();
  if (!HasItsSize(parameters)) return ERROR_INVALID_SIZE;
  // A window is the one kind of notifier supported. With none, the call blocks until the dial has
  // ended.
  if (notifier && notifier_type != kWindowNotifier) return ERROR_INVALID_PARAMETER;
  const auto entry = PhoneBookEntry(parameters->szEntryName);
  if (!entry) return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;

  const auto connection = std::make_shared<Connection>();
  connection->entry_name = parameters->szEntryName;
  connection->entry = *entry;
  connection->window = static_cast<HWND>(notifier);
  const auto handle = static_cast<HRASCONN>(NewHandleValue());
  bool refused = false;
  {
    const SystemLock lock;
    // Tested before the new connection is added, which would otherwise find itself as the holder.
    refused = IsDeviceHeld(lock, *entry);
    if (refused) {
      // Set directly, not through Enter, so a refused dial posts no message to the window; the
      // return value reports it.
      connection->state = RASCS_Disconnected;
      connection->error = ERROR_PORT_NOT_AVAILABLE;
    }
    Network& network = NetworkUnder(lock);
    network.connections[handle] = connection;
    network.dials.Add(*parameters);
  }
  // Even a refused dial has a connection, which the caller must hang up.
  std::atomic_ref(*result).store(handle);
  if (refused) return ERROR_PORT_NOT_AVAILABLE;
  ScheduleDial(connection);
  // The handle has been stored by now, so another thread can hang up a dial that is blocking here.
  return notifier ? ERROR_SUCCESS : AwaitDial(*connection);
}

DWORD RasEnumConnections(RASCONN* connections, LPDWORD size, LPDWORD count) {
  if (MustFail(__func__)) return GetLastError();
  const SystemLock lock;
  std::vector<RASCONN> list;
  for (const auto& [handle, connection] : NetworkUnder(lock).connections) {
    // A link that failed or was dropped is left out, but one that was hung up is listed until its
    // hang-up completes. A program can thus watch the list to learn when the device is free.
    if (connection->IsDown() && !connection->IsHungUp()) continue;
    list.emplace_back().hrasconn = handle;
    SetField(list.back().szEntryName, connection->entry_name);
  }
  return DeliverList(list, connections, size, count);
}

DWORD RasGetConnectStatus(HRASCONN handle, RASCONNSTATUS* status) {
  if (MustFail(__func__)) return GetLastError();
  if (!HasItsSize(status)) return ERROR_INVALID_SIZE;
  const SystemLock lock;
  const Connection* connection = FindConnection(lock, handle);
  // A handle whose hang-up is complete ends here too, since the lookup has swept it out.
  if (!connection) return ERROR_INVALID_HANDLE;
  status->rasconnstate = connection->state;
  status->dwError = connection->error;
  SetField(status->szDeviceType, connection->entry.szDeviceType);
  SetField(status->szDeviceName, connection->entry.szDeviceName);
  return ERROR_SUCCESS;
}

DWORD RasHangUp(HRASCONN handle) {
  // Recorded before any check, so TakeHangUps also shows calls that fail.
  Forever<Network>().hang_ups.Add(handle);
  if (MustFail(__func__)) return GetLastError();
  const SystemLock lock;
  Connection* connection = FindConnection(lock, handle);
  if (!connection) return ERROR_INVALID_HANDLE;
  connection->Enter(lock, RASCS_Disconnected);
  // A repeated hang-up succeeds but does not put off the release: with a hang-up time of 500 ms,
  // calls at 0 and 300 still release the device at 500.
  if (!connection->IsHungUp()) {
    connection->released_at = DeadlineAfter(Forever<Network>().hang_up_time);
  }
  return ERROR_SUCCESS;
}
