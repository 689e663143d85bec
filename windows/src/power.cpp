// The power manager's notifications and the battery. A desktop has no battery driver of the
// terminal's kind: the battery reads full, on mains power.

#include <cecalls.h>

#include <map>

#include "windows/src/section.h"

namespace {

struct Request {
  HANDLE queue;
  DWORD kinds;
};

Section section;
std::map<HANDLE, Request> requests;

}  // namespace

extern "C" HANDLE WINAPI RequestPowerNotifications(HANDLE queue, DWORD kinds) {
  // The request's handle is an event that nobody signals: a name for the request.
  const HANDLE request = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!request) return nullptr;
  const Section::Lock lock(section);
  requests[request] = {queue, kinds};
  return request;
}

extern "C" DWORD WINAPI StopPowerNotifications(HANDLE request) {
  const Section::Lock lock(section);
  if (requests.erase(request) == 0) return ERROR_INVALID_HANDLE;
  CloseHandle(request);
  return ERROR_SUCCESS;
}

extern "C" BOOL WINAPI GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX status, BOOL) {
  if (!status) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *status = {};
  status->ACLineStatus = AC_LINE_ONLINE;
  status->BatteryFlag = BATTERY_FLAG_HIGH;
  status->BatteryLifePercent = 100;
  status->BatteryLifeTime = BATTERY_LIFE_UNKNOWN;
  status->BatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
  status->BackupBatteryFlag = BATTERY_FLAG_HIGH;
  status->BackupBatteryLifePercent = 100;
  status->BackupBatteryLifeTime = BATTERY_LIFE_UNKNOWN;
  status->BackupBatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
  return TRUE;
}
