#include "dialup/ras_connector.h"

#include <ov410/cenorbelras.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "dialup/ras_records.h"

namespace ov410::dialup {
namespace {

constexpr std::size_t kMaxEntries = 20;
// Begins the names of the terminal's own cable links.
constexpr WCHAR kSystemEntryMark = TEXT('`');
constexpr DWORD kStatusInterval = 1000;
// How often a disconnect looks for the handle of a dial that has only just begun.
constexpr DWORD kHandlePollInterval = 1;

std::optional<RASENTRYNAME> ChooseEntry() {
  std::array<RASENTRYNAME, kMaxEntries> buffer{Blank<RASENTRYNAME>()};
  DWORD size = sizeof buffer;
  DWORD count = 0;
  if (RasEnumEntries(nullptr, nullptr, buffer.data(), &size, &count) || count == 0) {
    return std::nullopt;
  }
  const auto names = std::span(buffer).first(count);
  const auto chosen = std::ranges::find_if(
      names, [](const RASENTRYNAME& name) { return name.szEntryName[0] != kSystemEntryMark; });
  return chosen != names.end() ? *chosen : names.back();
}

std::optional<RASDIALPARAMS> ReadDialParameters(const WCHAR* name) {
  auto entry = Blank<RASENTRY>();
  DWORD size = sizeof entry;
  if (RasGetEntryProperties(nullptr, name, &entry, &size, nullptr, nullptr)) return std::nullopt;

  auto parameters = Blank<RASDIALPARAMS>();
  SetField(parameters.szEntryName, name);
  SetField(parameters.szPhoneNumber, entry.szLocalPhoneNumber);
  BOOL has_password = FALSE;
  if (RasGetEntryDialParams(nullptr, &parameters, &has_password)) return std::nullopt;
  return parameters;
}

// A handle that the system no longer knows has nothing left to hang up.
bool Released(DWORD hang_up_result) {
  return hang_up_result == ERROR_SUCCESS || hang_up_result == ERROR_INVALID_HANDLE;
}

}  // namespace

bool RasConnector::Connect(HWND window) {
  window_ = window;
  const auto entry = ChooseEntry();
  const auto parameters = entry ? ReadDialParameters(entry->szEntryName) : std::nullopt;
  if (!parameters) return false;
  // A connection that cannot be hung up keeps the modem: a dial beside it would only fail.
  if (!Disconnect()) return false;
  return dial_.Start([this, parameters](const StopSignal&) { DialThread(*parameters); });
}

bool RasConnector::Disconnect() {
  // A dial is cancelled by hanging it up, and one that is only just starting has no handle yet. A
  // dial whose body has returned no longer runs, so on the dial's own thread, where the library is
  // unloaded when the dial's hold is the last, this does not wait.
  while (dial_.IsRunning() && !connection().load()) Sleep(kHandlePollInterval);
  HangUp();
  dial_.Stop();
  if (connection().load()) return false;  // The monitor goes on reporting it.
  monitor_.Stop();
  return true;
}

void RasConnector::DialThread(RASDIALPARAMS parameters) {
  const DWORD error = RasDial(nullptr, nullptr, &parameters, 0, nullptr, &connection_);
  {
    const Lock lock(lock_);
    const HRASCONN link = connection();
    if (!link) return;
    if (error) {
      // A failed dial is released silently, or kept for the next disconnect to try again.
      if (Released(RasHangUp(link))) connection().store(nullptr);
      return;
    }
    PostMessageW(window_, RAS_MSG_CONNECTED, 0, 0);
  }
  monitor_.Start([this](const StopSignal& stop) { MonitorThread(stop); });
}

void RasConnector::MonitorThread(const StopSignal& stop) {
  while (CheckLink() && stop.Sleep(kStatusInterval)) {
  }
}

bool RasConnector::CheckLink() {
  const Lock lock(lock_);
  const HRASCONN link = connection();
  if (!link) return false;
  auto status = Blank<RASCONNSTATUS>();
  if (RasGetConnectStatus(link, &status) != ERROR_SUCCESS) return true;
  PostMessageW(window_, RAS_MSG_STATUS, status.rasconnstate, 0);
  if (status.rasconnstate != RASCS_Disconnected) return true;
  HangUp();
  return connection().load() != nullptr;  // A hang-up that failed is tried again.
}

void RasConnector::HangUp() {
  const Lock lock(lock_);
  const HRASCONN link = connection();
  if (!link) return;
  const DWORD result = RasHangUp(link);
  if (!Released(result)) return;  // The link may still be up.
  connection().store(nullptr);
  if (result == ERROR_SUCCESS) PostMessageW(window_, RAS_MSG_HUNGUP, 0, 0);
}

}  // namespace ov410::dialup
