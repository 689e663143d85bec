/* Windows, messages and timers. A window is state and a procedure; nothing is drawn. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Classes and windows ---- */

typedef WORD ATOM;
typedef LRESULT(CALLBACK* WNDPROC)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

typedef struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
} WNDCLASSW;

/* What lParam of WM_CREATE points to. */
typedef struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTW;

#define WS_CHILD 0x40000000u
#define WS_POPUP 0x80000000u
#define WS_VISIBLE 0x10000000u
#define WS_CAPTION 0x00C00000u

#define GWLP_WNDPROC (-4)
#define GWLP_USERDATA (-21)

/* The classes "static", "button", "edit" and "Dialog" are always there. */
ATOM WINAPI RegisterClassW(const WNDCLASSW* window_class);

#define WS_EX_TOPMOST 0x8u

/* A window belongs to the thread that created it. Only that thread runs its procedure and can
 * destroy it, and the window goes when the thread ends. */
HWND WINAPI CreateWindowExW(DWORD extended_style, LPCWSTR class_name, LPCWSTR title, DWORD style,
                            int x, int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID parameter);
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI IsWindow(HWND window);

/* The newest top-level window of that class and title; null matches any. */
HWND WINAPI FindWindowW(LPCWSTR class_name, LPCWSTR title);

LONG_PTR WINAPI GetWindowLongPtrW(HWND window, int index);
LONG_PTR WINAPI SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

/* ---- Messages ---- */

#define WM_CREATE 0x0001u
#define WM_DESTROY 0x0002u
#define WM_SETFOCUS 0x0007u
#define WM_CLOSE 0x0010u
#define WM_QUIT 0x0012u
#define WM_TIMER 0x0113u
#define WM_USER 0x0400u

typedef struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG;

#define PM_NOREMOVE 0u
#define PM_REMOVE 1u

/* A message for a null or destroyed window is lost, and the call fails. */
BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void WINAPI PostQuitMessage(int exit_code);

/* Returns when the window's procedure has. For a window of another thread that is after the thread
 * has asked for messages; meanwhile the sender answers what is sent to its own windows. */
LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

/* Whether this thread is handling a message for which another thread is waiting. */
BOOL WINAPI InSendMessage(void);

/* Lets that thread go on, with `result`, before the window procedure returns. */
BOOL WINAPI ReplyMessage(LRESULT result);

/* Both first answer sent messages. Then come posted messages, a quit request and due timers, in
 * that order. A null window and a range of 0 to 0 let everything through. */
BOOL WINAPI GetMessageW(MSG* message, HWND window, UINT first, UINT last);
BOOL WINAPI PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT removal);

BOOL WINAPI TranslateMessage(const MSG* message);
LRESULT WINAPI DispatchMessageW(const MSG* message);

#define QS_POSTMESSAGE 0x08u
#define QS_TIMER 0x10u
#define QS_SENDMESSAGE 0x40u
/* With the kinds of input that never come here: keys, the mouse, painting and hot keys. */
#define QS_ALLINPUT 0xFFu

#define MWMO_INPUTAVAILABLE 0x4u

/* As WaitForMultipleObjects, but also gives WAIT_OBJECT_0 + count while the thread's queue holds a
 * message of a kind in `wake_mask`. `flags` must be MWMO_INPUTAVAILABLE. */
DWORD WINAPI MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                         DWORD wake_mask, DWORD flags);

/* ---- Timers ---- */

typedef void(CALLBACK* TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD tick_count);

/* A timer without a window belongs to the calling thread and gets an identifier of its own, unless
 * `id` names a running one. Setting a running timer starts it afresh. */
UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure);
BOOL WINAPI KillTimer(HWND window, UINT_PTR id);

/* ---- Message boxes ---- */

#define MB_OK 0u
#define IDOK 1

/* Writes the box to standard error and answers OK. */
int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

#ifdef __cplusplus
}
#endif
