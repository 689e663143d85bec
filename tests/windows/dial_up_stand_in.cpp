// In place of the system's dial-up service, which Wine only stubs: a phone book of one entry, whose
// far end never answers. Loaded by the checks that need a dial to run, before the library that
// dials.

#include <windows.h>
// After windows.h.
#include <ras.h>
#include <raserror.h>

#include <cwchar>

namespace {

// How long a dial rings before it fails.
constexpr DWORD kRingingTime = 500;

const HRASCONN kConnection = reinterpret_cast<HRASCONN>(1);

}  // namespace

extern "C" {

DWORD WINAPI RasEnumEntriesW(LPCWSTR, LPCWSTR, LPRASENTRYNAMEW entries, LPDWORD size,
                             LPDWORD count) {
  if (!entries || !size || !count || *size < sizeof *entries) return ERROR_BUFFER_TOO_SMALL;
  std::wcscpy(entries[0].szEntryName, L"Depot");
  *count = 1;
  return ERROR_SUCCESS;
}

DWORD WINAPI RasGetEntryPropertiesW(LPCWSTR, LPCWSTR, LPRASENTRYW entry, LPDWORD, LPBYTE, LPDWORD) {
  if (entry) std::wcscpy(entry->szLocalPhoneNumber, L"1501");
  return ERROR_SUCCESS;
}

DWORD WINAPI RasGetEntryDialParamsW(LPCWSTR, LPRASDIALPARAMSW, LPBOOL has_password) {
  if (has_password) *has_password = FALSE;
  return ERROR_SUCCESS;
}

DWORD WINAPI RasDialW(LPRASDIALEXTENSIONS, LPCWSTR, LPRASDIALPARAMSW, DWORD, LPVOID,
                      LPHRASCONN connection) {
  *connection = kConnection;
  Sleep(kRingingTime);
  return ERROR_NO_ANSWER;
}

DWORD WINAPI RasHangUpW(HRASCONN connection) {
  return connection == kConnection ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

DWORD WINAPI RasGetConnectStatusW(HRASCONN, LPRASCONNSTATUSW status) {
  status->rasconnstate = RASCS_Disconnected;
  return ERROR_SUCCESS;
}

}  // extern "C"
