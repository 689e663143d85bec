/* The Remote Access Service: the phone book, the modem and dial-up connections. The link is
 * simulated, and the phone book lives in memory only, so that no password reaches a file.
 *
 * Every call gives 0 or an error number. A record's dwSize must hold its size; in a list, that of
 * the first record. The unnamed text argument is the phone book, of which there is only one. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* In characters, without the terminator. These are Windows CE's lengths: its entry names and
 * callback numbers are shorter than desktop Windows's, and so are the records that hold them. */
#define RAS_MaxEntryName 20
#define RAS_MaxDeviceType 16
#define RAS_MaxDeviceName 128
#define RAS_MaxAreaCode 10
#define RAS_MaxPhoneNumber 128
#define RAS_MaxCallbackNumber 48
#define UNLEN 256
#define PWLEN 256
#define DNLEN 15

/* The records are packed to 4 bytes, as the system packs them: a handle after a DWORD lies at 4
 * also where pointers are 8 bytes wide. */
#pragma pack(push, 4)

/* ---- Devices ---- */

#define RASDT_Modem TEXT("modem")

typedef struct RASDEVINFO {
  DWORD dwSize;
  WCHAR szDeviceType[RAS_MaxDeviceType + 1];
  WCHAR szDeviceName[RAS_MaxDeviceName + 1];
} RASDEVINFO;

/* As every listing: `size` brings the bytes of the buffer and takes back those that the list needs,
 * and `count` is set also when the result is ERROR_BUFFER_TOO_SMALL. */
DWORD WINAPI RasEnumDevices(RASDEVINFO* devices, LPDWORD size, LPDWORD count);

/* ---- The phone book. Names are compared without regard to case. ---- */

#define RASEO_IpHeaderCompression 0x8u
#define RASEO_RemoteDefaultGateway 0x10u
#define RASEO_DisableLcpExtensions 0x20u
#define RASEO_ModemLights 0x100u
#define RASEO_SwCompression 0x200u
#define RASEO_UseLogonCredentials 0x4000u

#define RASNP_Ip 4u
#define RASFP_Ppp 1u

/* Of the system's fields, only those that the kit uses, in the system's order: after the first two
 * they lie elsewhere than in the system's record, which is larger. */
typedef struct RASENTRY {
  DWORD dwSize;
  DWORD dwfOptions;
  DWORD dwCountryCode;
  WCHAR szAreaCode[RAS_MaxAreaCode + 1];
  WCHAR szLocalPhoneNumber[RAS_MaxPhoneNumber + 1];
  DWORD dwfNetProtocols;
  DWORD dwFramingProtocol;
  WCHAR szDeviceType[RAS_MaxDeviceType + 1];
  WCHAR szDeviceName[RAS_MaxDeviceName + 1];
} RASENTRY;

typedef struct RASENTRYNAME {
  DWORD dwSize;
  WCHAR szEntryName[RAS_MaxEntryName + 1];
} RASENTRYNAME;

typedef struct RASDIALPARAMS {
  DWORD dwSize;
  WCHAR szEntryName[RAS_MaxEntryName + 1];
  WCHAR szPhoneNumber[RAS_MaxPhoneNumber + 1];
  WCHAR szCallbackNumber[RAS_MaxCallbackNumber + 1];
  WCHAR szUserName[UNLEN + 1];
  WCHAR szPassword[PWLEN + 1];
  WCHAR szDomain[DNLEN + 1];
} RASDIALPARAMS;

/* 0 for a name that a new entry could have, ERROR_ALREADY_EXISTS for one that is in use. */
DWORD WINAPI RasValidateEntryName(LPCWSTR, LPCWSTR name);

/* Oldest first. */
DWORD WINAPI RasEnumEntries(LPCWSTR, LPCWSTR, RASENTRYNAME* names, LPDWORD size, LPDWORD count);

/* Creates or changes an entry. The device configuration is kept as it comes, and may be null. */
DWORD WINAPI RasSetEntryProperties(LPCWSTR, LPCWSTR name, RASENTRY* entry, DWORD entry_size,
                                   LPBYTE configuration, DWORD configuration_size);
DWORD WINAPI RasGetEntryProperties(LPCWSTR, LPCWSTR name, RASENTRY* entry, LPDWORD entry_size,
                                   LPBYTE configuration, LPDWORD configuration_size);
DWORD WINAPI RasDeleteEntry(LPCWSTR, LPCWSTR name);

/* The user name, password and domain of the entry that the record names. */
DWORD WINAPI RasSetEntryDialParams(LPCWSTR, RASDIALPARAMS* parameters, BOOL remove_password);
DWORD WINAPI RasGetEntryDialParams(LPCWSTR, RASDIALPARAMS* parameters, BOOL* has_password);

/* ---- Connections ---- */

DECLARE_HANDLE(HRASCONN);

/* There are no extensions here: the argument must be null. */
typedef struct RASDIALEXTENSIONS RASDIALEXTENSIONS;

typedef enum RASCONNSTATE {
  RASCS_OpenPort = 0,
  RASCS_PortOpened = 1,
  RASCS_ConnectDevice = 2,
  RASCS_DeviceConnected = 3,
  RASCS_AllDevicesConnected = 4,
  RASCS_Authenticate = 5,
  RASCS_Authenticated = 14,
  RASCS_Connected = 0x2000,
  RASCS_Disconnected = 0x2001
} RASCONNSTATE;

typedef struct RASCONN {
  DWORD dwSize;
  HRASCONN hrasconn;
  WCHAR szEntryName[RAS_MaxEntryName + 1];
} RASCONN;

/* Without the fields that desktop Windows adds at the end. */
typedef struct RASCONNSTATUS {
  DWORD dwSize;
  RASCONNSTATE rasconnstate;
  DWORD dwError;
  WCHAR szDeviceType[RAS_MaxDeviceType + 1];
  WCHAR szDeviceName[RAS_MaxDeviceName + 1];
} RASCONNSTATUS;

/* wParam is the new state, lParam the error that led to it or 0. */
#define WM_RASDIALEVENT 0xCCCDu

/* With a null notifier, returns when the dial has ended. Otherwise `notifier_type` must be
 * 0xFFFFFFFF and the notifier a window, which is posted each state; the call then returns at once.
 *
 * Either way the handle is stored, atomically, before the dial begins: another thread can cancel
 * the dial by hanging it up. */
DWORD WINAPI RasDial(RASDIALEXTENSIONS*, LPCWSTR, RASDIALPARAMS* parameters, DWORD notifier_type,
                     LPVOID notifier, HRASCONN* connection);

/* Those that are being dialled, connected or being hung up, oldest first. */
DWORD WINAPI RasEnumConnections(RASCONN* connections, LPDWORD size, LPDWORD count);

/* A connection whose link is lost reads RASCS_Disconnected until it is hung up. */
DWORD WINAPI RasGetConnectStatus(HRASCONN connection, RASCONNSTATUS* status);
DWORD WINAPI RasHangUp(HRASCONN connection);

#pragma pack(pop)

#ifdef __cplusplus
}
#endif
