/* Synthesized keystrokes. They are recorded; no window has the focus to receive them. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The key of a capital letter or a digit is its character. */
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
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

#define KEYEVENTF_KEYUP 0x2u
#define KEYEVENTF_SILENT 0x4u /* No key click. */

void WINAPI keybd_event(BYTE key, BYTE scan_code, DWORD flags, DWORD_PTR);

#define MAPVK_VK_TO_VSC 0u

/* The scan code of a key on a PC keyboard, or 0 if it has none. There is no other `mapping`. */
UINT WINAPI MapVirtualKeyW(UINT key, UINT mapping);

#ifdef __cplusplus
}
#endif
