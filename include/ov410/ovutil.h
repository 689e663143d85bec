/* OVUTIL: the basic controls of the terminal, for applications that need no scanner, reader,
 * printer or modem.
 *
 * It can share a process with OV410Lib. The two use the same board, registry values and
 * radio-state file, but each has its own last line result, threads and registered window.
 *
 * Sizes of text buffers count wide characters and include the terminator. */
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- The library and the terminal ---- */

/* Copies "1.1" into a buffer of at least 4 characters. */
void OV_DLL_Version(WCHAR* version);

/* The module configuration value of that name, from HKEY_CURRENT_USER\ControlPanel\Config; 0 if
 * there is none. */
DWORD OV_GetSysModule(const WCHAR* name);

/* Fills a buffer of 60 characters with the serial number and gives 1, or with "No Device ID" and
 * gives 0. */
int OV_SerialNo_Read(WCHAR* serial_number);

/* ---- Switches ----
 *
 * Each gives the board's result, which is not 0 on success. */

/* The low byte goes to the board as it is. */
int OV_COM9_UHF_CRADLE(int target); /* Routes COM9: 2 to the RF module slot, 3 to the printer. */
int OV_GPS_Mode(int target);        /* Chooses the user of COM8: 1 is the modem. */
int OV_LCDBrightCtl(int level);

/* Only 1 switches on. */
int OV_KeyPadBackLightOnOff(int on);
int OV_Vibrator(int on);

/* A value other than 0 and 1 does nothing and gives 0. */
int OV_CameraFlash(int on);

int OV_Reboot(void);

/* ---- Queries ----
 *
 * Each gives the byte that the board answers, which also becomes the library's "last line result".
 * If the board does not answer, it gives the last line result as it was. */

int OV_LCDBrightLevel(void);
int OV_FN_FuncKey(void);
int OV_ChkGunDetect(void);

/* ---- Power lines ----
 *
 * The "redirected" boards are those whose system version begins with OG, OH, OI, OJ or OK. */

/* Any value but 0 switches on. Gives 1, also where it switches nothing: on a redirected board with
 * module value "33" set, unless both "0" and "20" are 1. */
int OV_GPS_Power(int on);

/* A low byte of 1 sets the pin and gives 11, 0 clears it and gives 12, and any other gives the last
 * line result. On the redirected boards, pin 1 is switched off by anything but 1 and always gives
 * the last line result, and pin 3 does nothing and gives 0. */
int OV_PogoPin1_Ctl(int level);
int OV_PogoPin2_Ctl(int level);
int OV_PogoPin3_Ctl(int level);

/* ---- WLAN ---- */

/* Only 1 switches on. The state is saved in "\Flash Disk\OV410Setup.txt"; the result is 0 if that
 * file could not be opened. */
int OV_WLAN_OnOff(int on);

/* A query as above, but always 0 on the redirected boards. */
int OV_WLAN_Level(void);

/* ---- Vibration and sound ---- */

/* Starts the vibrator and returns at once. It stops that long after the latest call, but at most
 * 5000 ms, or when the process exits. Gives 1 if this began a vibration, 0 if it gave a running one
 * a new time, and -1, with the motor untouched, if no thread could be had. The thread that stops
 * it, started by the first call, keeps the library loaded until the process ends. */
int OV_VibratorTime(DWORD milliseconds);

/* From 0, silent, to 6; a level beyond either end counts as that end. Plays the default sound at
 * the new volume, and gives 0 if it could not. */
int OV_Volume(int level);

/* ---- OS keys ----
 *
 * These give an OS key to a window, or free it. Each first frees those of the keys 1 to 4 whose
 * windows no longer exist. The result is 0 on success, and otherwise an error number of the system.
 */

LONG OV_OSKey1_HWND(HWND window);
LONG OV_OSKey2_HWND(HWND window);
LONG OV_OSKey3_HWND(HWND window);
LONG OV_OSKey4_HWND(HWND window);
LONG OV_OSKey1_HWND_Close(void);
LONG OV_OSKey2_HWND_Close(void);
LONG OV_OSKey3_HWND_Close(void);
LONG OV_OSKey4_HWND_Close(void);

/* ---- Resuming from suspend ---- */

/* Posted after each resume. wParam points to the library's text "Power On", and lParam is 3. */
#define OV_MSG_POWERON (WM_USER + 48)

/* Starts watching for resumes, unless that has been done. Gives the handle of the watching thread,
 * which the caller must not close, or null on failure. */
HANDLE OV_PowerNotifyEvent(void);

/* Names the window for the message, before or after the start. */
void OV_PowerNotifyHWND(HWND window);

/* Stops watching and forgets the window. */
void OV_PowerNotifyClose(void);

#ifdef __cplusplus
}
#endif
