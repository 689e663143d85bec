/* Handles, threads, synchronisation, time, files, libraries and the battery. Arguments that are
 * left unnamed are ones that Windows CE ignores or that make no difference here. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Handles and errors ---- */

#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

BOOL WINAPI CloseHandle(HANDLE handle);
DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD error);

/* ---- Threads ---- */

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);

/* The thread runs at once: `flags` must be 0. Its handle is signalled when `start` has returned. */
HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, DWORD, LPTHREAD_START_ROUTINE start,
                           LPVOID parameter, DWORD flags, LPDWORD thread_id);
DWORD WINAPI GetCurrentThreadId(void);

/* Frees the library as FreeLibrary does and ends the calling thread, which CreateThread must have
 * started, without returning into the code of that library: a thread of a library ends with this
 * when it holds a reference to its own library. */
DECLSPEC_NORETURN void WINAPI FreeLibraryAndExitThread(HMODULE module, DWORD exit_code);

/* ---- Synchronisation ---- */

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0u
#define WAIT_ABANDONED 0x80u
#define WAIT_ABANDONED_0 0x80u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu

/* A name is known within the process. Creating an event of a known name opens that event and leaves
 * ERROR_ALREADY_EXISTS as the last error. */
HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manual_reset, BOOL signalled, LPCWSTR name);
BOOL WINAPI SetEvent(HANDLE event);
BOOL WINAPI ResetEvent(HANDLE event);

/* A named mutex is one for all processes of the terminal. Creating one of a name that a process
 * holds a handle to opens that mutex, ignores `owned` and leaves ERROR_ALREADY_EXISTS as the last
 * error. Its owner is a thread, which may take it again and must release it as often. When the
 * process of its owner ends without releasing it, the next wait that takes it gives WAIT_ABANDONED.
 * Semaphores have no names here: `name` must be null. */
HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL owned, LPCWSTR name);
BOOL WINAPI ReleaseMutex(HANDLE mutex);
HANDLE WINAPI CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG count, LONG maximum, LPCWSTR name);
BOOL WINAPI ReleaseSemaphore(HANDLE semaphore, LONG count, LONG* previous_count);

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds);

/* Waits for any one of the objects; the first in the list wins. As on every Windows CE system,
 * `wait_for_all` must be FALSE. */
DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_for_all,
                                    DWORD milliseconds);

/* The layer's own lock, smaller than the system's: only these calls read its fields. */
typedef struct CRITICAL_SECTION {
  DWORD OwnerThread;
  DWORD LockCount;
} CRITICAL_SECTION;

void WINAPI InitializeCriticalSection(CRITICAL_SECTION* section);
void WINAPI DeleteCriticalSection(CRITICAL_SECTION* section);
void WINAPI EnterCriticalSection(CRITICAL_SECTION* section);
void WINAPI LeaveCriticalSection(CRITICAL_SECTION* section);

/* ---- Time ---- */

void WINAPI Sleep(DWORD milliseconds);
DWORD WINAPI GetTickCount(void);
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* counts_per_second);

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
HANDLE WINAPI CreateFileW(LPCWSTR name, DWORD access, DWORD share_mode, LPSECURITY_ATTRIBUTES,
                          DWORD disposition, DWORD attributes, HANDLE);
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD size_read, LPOVERLAPPED);
BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD size_written, LPOVERLAPPED);

/* Files are smaller than 4 GiB: the arguments for the high words must be null. */
DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, LONG*, DWORD origin);
DWORD WINAPI GetFileSize(HANDLE file, LPDWORD);

BOOL WINAPI DeleteFileW(LPCWSTR name);

/* ---- Libraries ---- */

typedef int(WINAPI* FARPROC)(void);

/* "X.dll" means libX.so: in the named directory or, for a bare name, beside this layer.
 *
 * While a thread loads or frees a library, which includes constructing or destroying its global
 * objects and running its DllMain, it holds the loader's lock, and no other thread can end. So, as
 * on the system, code that runs there must not wait for a thread to end. A thread that waits for
 * the lock meanwhile gets it when the other gives it up; the thread that holds it may take it
 * again. */
HMODULE WINAPI LoadLibraryW(LPCWSTR name);
BOOL WINAPI FreeLibrary(HMODULE module);
FARPROC WINAPI GetProcAddressW(HMODULE module, LPCWSTR name);

/* A library's entry function, `DllMain`, which the library may define, is called with these: for
 * the attach when the library has been loaded and its global objects constructed, for the detach
 * at its unload and at the exit of the process, before they are destroyed. At the exit `reserved`
 * is not null. A FALSE result of the attach makes the load fail: LoadLibraryW gives null, and a
 * program that is linked with the library does not start. */
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1

/* With a null module or the program's instance, the path of the running program, which lies in
 * "\Application". With the instance that a library's DllMain is given, the name that LoadLibraryW
 * loads that library by: its device path, or its bare name if it lies beside this layer. */
DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR path, DWORD capacity);

/* Only the program's own instance, the address of its __ImageBase: `name` must be null. */
HMODULE WINAPI GetModuleHandleW(LPCWSTR name);

/* ---- Debug output ---- */

void WINAPI OutputDebugStringW(LPCWSTR text);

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
} SYSTEM_POWER_STATUS_EX, *PSYSTEM_POWER_STATUS_EX, *LPSYSTEM_POWER_STATUS_EX;

/* Only BatteryLifePercent is known; the other fields read 0. */
BOOL WINAPI GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX status, BOOL update);

#ifdef __cplusplus
}
#endif
