/* Starting programs and opening documents. The request is recorded; nothing is run. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SHELLEXECUTEINFO {
  DWORD cbSize;
  DWORD fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  LPVOID lpIDList;
  LPCWSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
} SHELLEXECUTEINFO;

/* The file is not looked for, since it may be a program in ROM or an address: any name will do. */
BOOL WINAPI ShellExecuteEx(SHELLEXECUTEINFO* request);

#ifdef __cplusplus
}
#endif
