/* The cursor. Which one is shown is recorded; nothing is drawn. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define IDC_ARROW ((LPWSTR)32512)
#define IDC_WAIT ((LPWSTR)32514)

/* Only the system's own cursors exist. */
HCURSOR WINAPI LoadCursorW(HINSTANCE, LPCWSTR name);

/* Null hides the cursor. Gives the one that was shown before. */
HCURSOR WINAPI SetCursor(HCURSOR cursor);

#ifdef __cplusplus
}
#endif
