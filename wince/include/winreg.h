/* The registry. Names of keys and values are compared without regard to case. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Negative numbers, as wide as a pointer. */
#define HKEY_CURRENT_USER ((HKEY)(LONG_PTR)(LONG)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(LONG_PTR)(LONG)0x80000002u)

/* Windows CE accepts an access mask and does not enforce it. */
#define KEY_READ 0x20019u
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_SZ 1u
#define REG_BINARY 3u
#define REG_DWORD 4u

#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

LONG WINAPI RegOpenKeyExW(HKEY parent, LPCWSTR path, DWORD, DWORD access, HKEY* key);
LONG WINAPI RegCreateKeyExW(HKEY parent, LPCWSTR path, DWORD, LPWSTR, DWORD, DWORD access,
                            LPSECURITY_ATTRIBUTES, HKEY* key, LPDWORD disposition);
LONG WINAPI RegCloseKey(HKEY key);

/* Gives the bytes as they were stored: a text has a terminator only if it was written with one.
 * When they do not fit, the result is ERROR_MORE_DATA, `size` says how many there are, and `data`
 * is left alone. */
LONG WINAPI RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data,
                             LPDWORD size);
LONG WINAPI RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size);

#ifdef __cplusplus
}
#endif
