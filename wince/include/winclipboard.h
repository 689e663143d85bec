/* The clipboard, and the local memory in which it takes its data. It is this process's own. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LMEM_FIXED 0u

typedef void* HLOCAL;

/* All local memory is fixed: the handle is its address. Freeing gives null on success. */
HLOCAL WINAPI LocalAlloc(UINT, SIZE_T size);
HLOCAL WINAPI LocalFree(HLOCAL memory);

#define CF_UNICODETEXT 13u

/* Names the desktop, as the owner of something. It takes no messages. */
HWND WINAPI GetDesktopWindow(void);

/* Fails while another thread has the clipboard open. The other calls need it open. */
BOOL WINAPI OpenClipboard(HWND);
BOOL WINAPI CloseClipboard(void);
BOOL WINAPI EmptyClipboard(void);

/* Takes local memory with a terminated text, and frees it in due course. On failure, which gives
 * null, the memory stays the caller's. CF_UNICODETEXT is the only format. */
HANDLE WINAPI SetClipboardData(UINT format, HANDLE memory);

#ifdef __cplusplus
}
#endif
