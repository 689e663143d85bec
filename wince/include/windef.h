/* The system's basic types. */
#pragma once

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#define WINAPI
#define CALLBACK
#define DECLSPEC_NORETURN __attribute__((noreturn))

#define FALSE 0
#define TRUE 1
#define MAX_PATH 260
#define MAXDWORD 0xFFFFFFFFu

typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef int64_t LONGLONG;

typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef uintptr_t SIZE_T;

typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;

/* Wide text is UTF-16; ANSI text is code page 949. */
typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef char* LPSTR;
typedef const char* LPCSTR;
#define TEXT(text) u##text

/* Every handle fits in 32 bits, and none is ever given out twice. */
typedef void* HANDLE;
#define DECLARE_HANDLE(name) typedef struct name##__* name
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HKEY);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HBRUSH);
typedef HINSTANCE HMODULE;

/* The linker gives each library and the program a symbol `__ImageBase` of this type at the start of
 * its image. Its address is that module's instance handle. */
typedef struct _IMAGE_DOS_HEADER IMAGE_DOS_HEADER;
typedef HICON HCURSOR;

typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

/* Neither security attributes nor overlapped transfers exist here: such an argument must be null.
 */
typedef struct _SECURITY_ATTRIBUTES SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;
typedef struct _OVERLAPPED OVERLAPPED, *LPOVERLAPPED;

typedef struct LARGE_INTEGER {
  LONGLONG QuadPart;
} LARGE_INTEGER;

typedef struct POINT {
  LONG x;
  LONG y;
} POINT;

typedef struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT;
