/* Handles, threads, synchronisation, time, files, libraries and the battery. Arguments that are
 * left unnamed are ones that Windows CE ignores or that make no difference here. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Handles and errors ---- */

#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

BOOL CloseHandle(HANDLE handle);
DWORD GetLastError(void);
void SetLastError(DWORD error);

/* ---- Threads ---- */

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);

/* The thread runs at once: `flags` must be 0. Its handle is signalled when `start` has returned. */
HANDLE CreateThread(LPVOID, DWORD, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                    LPDWORD thread_id);
DWORD GetCurrentThreadId(void);

/* ---- Synchronisation ---- */

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu

/* A name is known within the process. Creating an event of a known name opens that event and leaves
 * ERROR_ALREADY_EXISTS as the last error. */
HANDLE CreateEventW(LPVOID, BOOL manual_reset, BOOL signalled, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

/* Mutexes and semaphores have no names here: `name` must be null. */
HANDLE CreateMutexW(LPVOID, BOOL owned, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);
HANDLE CreateSemaphoreW(LPVOID, LONG count, LONG maximum, LPCWSTR name);
BOOL ReleaseSemaphore(HANDLE semaphore, LONG count, LONG* previous_count);

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

/* Waits for any one of the objects; the first in the list wins. As on every Windows CE system,
 * `wait_for_all` must be FALSE. */
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_for_all,
                             DWORD milliseconds);

typedef struct CRITICAL_SECTION {
  DWORD OwnerThread;
  DWORD LockCount;
} CRITICAL_SECTION;

void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);

/* ---- Time ---- */

void Sleep(DWORD milliseconds);
DWORD GetTickCount(void);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* counts_per_second);

/* ---- Files and devices ---- */

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u

#define FILE_SHARE_READ 0x1u
#define FILE_SHARE_WRITE 0x2u

#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u

#define FILE_ATTRIBUTE_HIDDEN 0x02u
#define FILE_ATTRIBUTE_SYSTEM 0x04u
#define FILE_ATTRIBUTE_NORMAL 0x80u

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u

#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu

/* Opens a file by its device path, or a device such as "COM9:". A port is never shared and a file
 * always is; attributes are not stored. */
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share_mode, LPVOID, DWORD disposition,
                   DWORD attributes, HANDLE);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD size_read, LPVOID);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD size_written, LPVOID);

/* Files are smaller than 4 GiB: the arguments for the high words must be null. */
DWORD SetFilePointer(HANDLE file, LONG distance, LONG*, DWORD origin);
DWORD GetFileSize(HANDLE file, LPDWORD);

BOOL DeleteFileW(LPCWSTR name);

/* ---- Libraries ---- */

typedef void (*FARPROC)(void);

/* "X.dll" means libX.so: in the named directory or, for a bare name, beside this layer. */
HMODULE LoadLibraryW(LPCWSTR name);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddressW(HMODULE module, LPCWSTR name);

/* The one call here that the system does not have. It stands for an entry function that returns
 * FALSE: the constructor of a library's global object calls it to make the load fail. The library
 * is unloaded again and LoadLibraryW gives null; a program that is linked with it does not start.
 */
void RefuseLibraryLoad(void);

/* The path of the running program, which lies in "\Application". `module` must be null. */
DWORD GetModuleFileNameW(HMODULE module, LPWSTR path, DWORD capacity);

/* ---- Debug output ---- */

void OutputDebugStringW(LPCWSTR text);

/* ---- Battery ---- */

typedef struct SYSTEM_POWER_STATUS_EX {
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
} SYSTEM_POWER_STATUS_EX;

/* Only BatteryLifePercent is known; the other fields read 0. */
BOOL GetSystemPowerStatusEx(SYSTEM_POWER_STATUS_EX* status, BOOL update);

#ifdef __cplusplus
}
#endif
