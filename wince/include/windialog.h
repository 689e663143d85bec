/* Dialogs and their controls, the text of a window, and whether it is shown. All of it is state
 * and messages; nothing is drawn. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Any window ---- */

#define SW_HIDE 0
#define SW_SHOW 5

/* Any command but SW_HIDE shows the window. Gives whether it was shown before. */
BOOL WINAPI ShowWindow(HWND window, int command);

/* Whether the window and all that it is a child of are shown. */
BOOL WINAPI IsWindowVisible(HWND window);

/* A window's title, or the content of an edit control. These send no message. */
BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text);
int WINAPI GetWindowTextW(HWND window, LPWSTR buffer, int capacity);
int WINAPI GetWindowTextLengthW(HWND window);

/* ---- Dialogs ---- */

#define WS_BORDER 0x00800000u
#define WS_VSCROLL 0x00200000u
#define WS_SYSMENU 0x00080000u
#define DS_SETFONT 0x40u

#define WM_INITDIALOG 0x0110u
#define WM_COMMAND                                                               \
  0x0111u /* The low word of wParam is the control, the high word what happened. \
           */

#define IDCANCEL 2 /* The command that WM_CLOSE becomes. */

/* A template is a DLGTEMPLATE, then its menu, class and title, then with DS_SETFONT a size in
 * points and a typeface. Each control follows on a 4-byte boundary: a DLGITEMTEMPLATE, its class,
 * its text, and a count of further bytes. A name is terminated text, or 0xFFFF and a number. */
#pragma pack(push, 2)
typedef struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
} DLGTEMPLATE;

typedef struct DLGITEMTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
} DLGITEMTEMPLATE;
#pragma pack(pop)

/* Gives FALSE for a message that is to get the default processing. */
typedef INT_PTR(CALLBACK* DLGPROC)(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

/* Creates a modeless dialog, of the class "Dialog". The classes of its controls must be given as
 * text, and a dialog unit counts as one pixel. */
HWND WINAPI CreateDialogIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* dialog_template,
                                       HWND owner, DLGPROC procedure, LPARAM parameter);

HWND WINAPI GetDlgItem(HWND dialog, int id);
LRESULT WINAPI SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam);

/* ---- The class "button" ---- */

#define BS_PUSHBUTTON 0x0u
#define BS_AUTOCHECKBOX 0x3u

#define BM_GETCHECK 0x00F0u
#define BM_SETCHECK 0x00F1u
#define BM_CLICK 0x00F5u /* As a tap: toggles a check box, and sends the parent BN_CLICKED. */

#define BN_CLICKED 0
#define BST_CHECKED 1

/* ---- The class "edit" ---- */

#define ES_MULTILINE 0x0004u
#define ES_AUTOVSCROLL 0x0040u
#define ES_AUTOHSCROLL 0x0080u
#define ES_READONLY 0x0800u

#define EM_SETSEL 0x00B1u     /* From wParam to lParam; a position past the text means its end. */
#define EM_REPLACESEL 0x00C2u /* With the text at lParam, as far as the limit allows. */
#define EM_LIMITTEXT 0x00C5u  /* To wParam characters. At first the limit is 30,000. */

#ifdef __cplusplus
}
#endif
