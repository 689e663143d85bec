/* RFIDSHELL: gives an application the whole 240 x 320 screen, and starts other programs. */
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Records the work area and where the task bar and the input panel are, and at once enlarges the
 * work area to the whole screen. Call it once: a second call records the enlarged area.
 *
 * Gives 0 on success and 1 after a fault. */
int InitFullScreen(void);

/* With a low byte other than 0, makes the whole screen the work area, moves the task bar and the
 * input panel's button below it, and puts the panel at its bottom. With 0, brings back the work
 * area, the task bar and the button, and puts the panel one task bar's height above the bottom of
 * that work area. Before InitFullScreen it changes nothing.
 *
 * Gives 0 on success and 1 after a fault. */
int DoFullScreen(BOOL full);

/* Has the shell start a program or open a document, maximised, and does not wait for it. `verb` is
 * such as "open", or null for the usual one. Gives the shell's result, which is 0 on failure. */
BOOL ShExecuteEx(const WCHAR* verb, const WCHAR* file);

#ifdef __cplusplus
}
#endif
