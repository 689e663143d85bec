/* Where windows lie on the 240 x 320 screen, and how much of it they may use. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A window's rectangle is kept as it was given, also for a child. Moving sends no message. */
BOOL WINAPI GetWindowRect(HWND window, RECT* rectangle);
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL);

#define SPI_SETWORKAREA 47u
#define SPI_GETWORKAREA 48u

#define SPIF_UPDATEINIFILE 0x1u

/* `value` is a RECT. A process starts with the work area that a task bar of 26 lines leaves. */
BOOL WINAPI SystemParametersInfoW(UINT action, UINT, LPVOID value, UINT);

#ifdef __cplusplus
}
#endif
