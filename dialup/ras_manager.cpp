#include "dialup/ras_manager.h"

#include <algorithm>
#include <utility>

#include "common/stopwatch.h"
#include "common/text.h"
#include "dialup/modem_entry.h"
#include "dialup/ras_records.h"

namespace ov410::dialup {
namespace {

constexpr DWORD kNotifyWindow = 0xFFFFFFFF;
constexpr DWORD kEntryNotCreated = ERROR_BUFFER_INVALID;

constexpr int kHangUpTries = 3;
constexpr DWORD kPauseBetweenTries = 200;

// A connection that has been hung up stays listed until the modem has let go of the line.
constexpr DWORD kReleasePollInterval = 100;
constexpr DWORD kLongestRelease = 2000;

bool Fits(const WCHAR* text, std::size_t max_length) {
  return text && TextAt(text, max_length + 1).size() <= max_length;
}

bool IsValid(const DialRequest& request) {
  return Fits(request.entry, RAS_MaxEntryName) && Fits(request.device, RAS_MaxDeviceName) &&
         Fits(request.user, UNLEN) && Fits(request.password, PWLEN) &&
         Fits(request.phone_number, RAS_MaxPhoneNumber);
}

bool SameName(WideView a, WideView b) {
  return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

bool Contains(WideView name, WideView part) {
  for (; name.size() > part.size(); name.remove_prefix(1)) {
    if (StartsWithIgnoringCase(name, part)) return true;
  }
  return SameName(name, part);
}

// The entry's newest connection, or null; nothing if the connections cannot be listed.
std::optional<HRASCONN> LookForConnection(WideView entry) {
  const auto connections = ListRecords<RASCONN>(RasEnumConnections);
  if (!connections) return std::nullopt;
  HRASCONN found = nullptr;
  for (const RASCONN& connection : *connections) {
    if (SameName(connection.szEntryName, entry)) found = connection.hrasconn;
  }
  return found;
}

HRASCONN FindConnection(WideView entry) { return LookForConnection(entry).value_or(nullptr); }

bool HangUpEveryConnection() {
  const auto connections = ListRecords<RASCONN>(RasEnumConnections);
  return connections && std::ranges::all_of(*connections, [](const RASCONN& listed) {
           // An earlier hang-up may have taken this one with it.
           const HRASCONN connection = FindConnection(listed.szEntryName);
           return !connection || RasHangUp(connection) == ERROR_SUCCESS;
         });
}

}  // namespace

DWORD CERasManager::Connect(const DialRequest& request, HWND window) {
  if (!IsValid(request)) return ERROR_INVALID_PARAMETER;
  if (RasValidateEntryName(nullptr, request.entry) != ERROR_ALREADY_EXISTS &&
      CreateRasEntry(request.entry, request.device, request.phone_number) != ERROR_SUCCESS) {
    return kEntryNotCreated;
  }
  return IsEntryConnected(request.entry) ? ERROR_ALREADY_EXISTS : DialEntry(request, window);
}

bool CERasManager::Disconnect(const WCHAR* entry) {
  if (!Fits(entry, RAS_MaxEntryName)) return false;
  for (int tries = 0; tries < kHangUpTries; ++tries) {
    if (HangUpEntry(entry)) return true;
    Sleep(kPauseBetweenTries);
  }
  // A connection that could not be hung up is kept, for a later call to try again.
  if (connection_) return false;
  const auto remaining = LookForConnection(entry);
  return remaining && !*remaining;
}

void CERasManager::RemoveEntry(const WCHAR* entry) {
  HangUpEntry(TextAt(entry));
  if (entry) RasDeleteEntry(nullptr, entry);
}

int CERasManager::State() const {
  auto status = Blank<RASCONNSTATUS>();
  RasGetConnectStatus(connection_, &status);
  return status.rasconnstate;
}

bool CERasManager::IsEntryConnected(WideView entry) {
  const HRASCONN found = FindConnection(entry);
  if (found) connection_ = found;
  return found != nullptr;
}

DWORD CERasManager::DialEntry(const DialRequest& request, HWND window) {
  auto parameters = Blank<RASDIALPARAMS>();
  SetField(parameters.szEntryName, request.entry);
  SetField(parameters.szPhoneNumber, request.phone_number);
  SetField(parameters.szUserName, request.user);
  SetField(parameters.szPassword, request.password);
  if (const DWORD error = RasSetEntryDialParams(nullptr, &parameters, FALSE)) return error;

  // A dial that has failed, at once or on the way, holds the modem until it is hung up.
  if (connection_ && State() == RASCS_Disconnected) RasHangUp(connection_);
  connection_ = nullptr;
  const DWORD error = RasDial(nullptr, nullptr, &parameters, kNotifyWindow, window, &connection_);
  if (error && connection_ && RasHangUp(connection_) == ERROR_SUCCESS) connection_ = nullptr;
  return error;
}

bool CERasManager::HangUpEntry(WideView entry) {
  if (!connection_) {
    const HRASCONN found = FindConnection(entry);
    return found && RasHangUp(found) == ERROR_SUCCESS;
  }

  if (!HangUpEveryConnection()) return false;
  for (const Stopwatch waited; IsEntryConnected(entry);) {
    if (waited.Elapsed() >= kLongestRelease) return false;
    Sleep(kReleasePollInterval);
    RasHangUp(connection_);
  }
  // A connection that has lost its link is not listed, and still has to be released.
  RasHangUp(std::exchange(connection_, nullptr));
  return true;
}

bool HasModemNamed(WideView text) {
  const auto devices = ListRecords<RASDEVINFO>(RasEnumDevices);
  return devices && std::ranges::any_of(*devices, [text](const RASDEVINFO& device) {
           return SameName(device.szDeviceType, RASDT_Modem) && Contains(device.szDeviceName, text);
         });
}

}  // namespace ov410::dialup
