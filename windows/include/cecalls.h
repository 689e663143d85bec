/* What Windows CE has and desktop Windows lacks. On a terminal these come from the system's own
 * headers and its kernel; on desktop Windows the build adds this header to every source, and
 * CECALLS.dll provides the calls. Each says in a line what it does on the terminal. */
#pragma once

#include <windows.h>
#include <winioctl.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef CECALLS_BUILDING
#define CECALLS_API /* CECALLS.def names the exports. */
#else
#define CECALLS_API __declspec(dllimport)
#endif

/* ---- The board's hardware abstraction layer (pkfuncs.h) ---- */

#define FILE_DEVICE_HAL 0x101
#define IOCTL_HAL_REBOOT CTL_CODE(FILE_DEVICE_HAL, 15, METHOD_BUFFERED, FILE_ANY_ACCESS)

/* Hands a request to the OEM layer of the board: lines, power, LEDs, the board's identity. */
CECALLS_API BOOL WINAPI KernelIoControl(DWORD dwIoControlCode, LPVOID lpInBuf, DWORD nInBufSize,
                                        LPVOID lpOutBuf, DWORD nOutBufSize,
                                        LPDWORD lpBytesReturned);

/* ---- Message queues (msgqueue.h) ---- */

#define MSGQUEUE_NOPRECOMMIT 0x00000001

typedef struct MSGQUEUEOPTIONS_OS {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwMaxMessages;
  DWORD cbMaxMessage;
  BOOL bReadAccess;
} MSGQUEUEOPTIONS, FAR *LPMSGQUEUEOPTIONS, *PMSGQUEUEOPTIONS;

/* Makes or opens a queue of records between processes; its handle is signalled while it holds one.
 */
CECALLS_API HANDLE WINAPI CreateMsgQueue(LPCWSTR lpszName, LPMSGQUEUEOPTIONS lpOptions);
/* Takes the oldest record, waiting up to the time-out; ERROR_TIMEOUT if none comes. */
CECALLS_API BOOL WINAPI ReadMsgQueue(HANDLE hMsgQ, LPVOID lpBuffer, DWORD cbBufferSize,
                                     LPDWORD lpNumberOfBytesRead, DWORD dwTimeout, DWORD* pdwFlags);
/* Closes the program's end of a queue. */
CECALLS_API BOOL WINAPI CloseMsgQueue(HANDLE hMsgQ);

/* ---- The power manager (pm.h) ---- */

#define PBT_TRANSITION 0x00000001
#define PBT_RESUME 0x00000002

typedef struct _POWER_BROADCAST {
  DWORD Message;
  DWORD Flags;
  DWORD Length;
  WCHAR SystemPowerState[1];
} POWER_BROADCAST, *PPOWER_BROADCAST;

/* Has the power manager write a POWER_BROADCAST record of the asked kinds to the queue. */
CECALLS_API HANDLE WINAPI RequestPowerNotifications(HANDLE hMsgQ, DWORD Flags);
/* Ends such a request; gives ERROR_SUCCESS. */
CECALLS_API DWORD WINAPI StopPowerNotifications(HANDLE h);

/* ---- The battery (winbase.h) ---- */

typedef struct _SYSTEM_POWER_STATUS_EX {
  BYTE ACLineStatus;
  BYTE BatteryFlag;
  BYTE BatteryLifePercent;
  BYTE Reserved1;
  DWORD BatteryLifeTime;
  DWORD BatteryFullLifeTime;
  BYTE Reserved2;
  BYTE BackupBatteryFlag;
  BYTE BackupBatteryLifePercent;
  BYTE Reserved3;
  DWORD BackupBatteryLifeTime;
  DWORD BackupBatteryFullLifeTime;
} SYSTEM_POWER_STATUS_EX, *PSYSTEM_POWER_STATUS_EX, *LPSYSTEM_POWER_STATUS_EX;

/* Reads the main and backup batteries from the battery driver, asking it afresh if fUpdate. */
CECALLS_API BOOL WINAPI GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX pstatus, BOOL fUpdate);

/* ---- Libraries (winbase.h) ---- */

/* Finds an export of a loaded library by its wide name. */
CECALLS_API FARPROC WINAPI GetProcAddressW(HMODULE hModule, LPCWSTR lpProcName);

/* ---- Bitmaps (shellapi.h) ---- */

/* Loads a BMP file as a device-independent bitmap; null if it is missing or damaged. */
CECALLS_API HBITMAP WINAPI SHLoadDIBitmap(LPCWSTR szFileName);

/* ---- Keys (winuser.h) ---- */

/* The key event makes no key click. */
#define KEYEVENTF_SILENT 0x0004

/* The punctuation keys by their names on a terminal's keyboard. */
#define VK_SEMICOLON 0xBA
#define VK_EQUAL 0xBB
#define VK_COMMA 0xBC
#define VK_HYPHEN 0xBD
#define VK_PERIOD 0xBE
#define VK_SLASH 0xBF
#define VK_BACKQUOTE 0xC0
#define VK_LBRACKET 0xDB
#define VK_BACKSLASH 0xDC
#define VK_RBRACKET 0xDD
#define VK_APOSTROPHE 0xDE

#ifdef __cplusplus
}
#endif
