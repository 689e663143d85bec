/* OV410Lib: the terminal's hardware. Lines and switches, module power, radios, keys, barcode
 * engines, 13.56 MHz readers and the printer.
 *
 * Sizes of text buffers count wide characters and include the terminator. */
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ==== The library and the board ============================================================== */

/* Copies "2.1" into a buffer of at least 4 characters. */
void OV410_DLL_Version(WCHAR* version);

/* The module configuration value of that name, from HKEY_CURRENT_USER\ControlPanel\Config; 0 if
 * there is none. */
DWORD OV410_GetSysModule(const WCHAR* name);

/* ---- GPIO lines ----
 *
 * The low byte of `sub_code` is the line's first sub-code plus an operation, and the result is the
 * "line result" of that operation:
 *
 *     +0 configure: 10    +1 input mode: 20    +2 set: 11    +3 clear: 12    +4 read: the level
 *
 * A sub-code that the line does not take does nothing and gives the last line result of the whole
 * library, which the queries further down also set. */

int OV410_FFGP2_Ctl(int sub_code);  /* From 0, without input mode: the scan engine's supply. */
int OV410_FFGP12_Ctl(int sub_code); /* From 5: its trigger. */
int OV410_FFGP8_Ctl(int sub_code);  /* From 10: its power-down signal. */
int OV410_FFGP11_Ctl(int sub_code); /* From 15: its wake-up. */

/* From 20, without input mode: the power of the RF module slot.
 *
 * On the redirected boards, whose system version begins with OG, OH, OI, OJ or OK, the call reaches
 * whichever lines the module configuration names. There, with module value "0" = 1 and "20" other
 * than 7, the result is 1; and with "33" set, any sub-code but 22 can switch the module off. */
int OV410_STGP1_Ctl(int sub_code);

/* From 25: the second power line. The redirected boards take only 27 and 28, which switch their
 * power code and leave the last line result as it was. */
int OV410_STGP0_Ctl(int sub_code);

/* ---- Module power ---- */

/* Any value but 0 switches on. These give 1. */
int OV410_RF1356_Power(int on);
int OV410_GPS_Power(int on);
int OV410_UHP900_Power(int on);
int OV410_UHF900_Power(int on); /* The same as OV410_UHP900_Power. */
int OV_UHF_Power(int on);       /* Likewise. */

/* GPS and 13.56 MHz power of the second handheld model. Gives 11 for on and 12 for off; on any
 * other terminal it switches nothing and gives 0. */
int OV820_GPS_HF_PWR(int on);

/* Pins 1 and 2 switch nothing here and give 0; OVUTIL has working ones. */
int OV410_PogoPin1_Ctl(int level);
int OV410_PogoPin2_Ctl(int level);

/* A low byte of 1 sets the pin and gives 11, 0 clears it and gives 12, and any other gives the last
 * line result. On the redirected boards it does nothing and gives 0. */
int OV410_PogoPin3_Ctl(int level);

/* ---- Switches ----
 *
 * Each gives the board's result, which is not 0 on success. Only 1 switches on, unless it says
 * otherwise. */

/* Routes COM9: 2 to the RF module slot, 3 to the printer. */
int OV410_SELSTUART(int target);

/* Chooses the user of COM8: 1 is the modem. Two names for one function. */
int OV410_SELExtUART(int target);
int OV410_CDMA_GPRS_COM_USE(int target);
int OV410_ExtUARTReset(void);

/* The low byte goes to the board as it is. */
int OV410_LCDBrightCtl(int level);
int OV410_SetUseIRDA(int mode);

int OV410_KeyPadBackLightOnOff(int on);
int OV410_SetUseBTUARTVcc(int on);
int OV410_BTGPEnable(int on);
int OV410_VibratorONOFF(int on);
int OV410_AGP0OnOff(int on); /* The same as OV410_VibratorONOFF. */

/* A value other than 0 and 1 does nothing and gives 0. */
int OV410_CameraFlash(int on);

/* The four control lines. Any value but 0 switches on. */
int OV410_CTL_01(int on);
int OV410_CTL_02(int on);
int OV410_CTL_03(int on);
int OV410_CTL_04(int on);

int OV410_Reboot(void);

/* Vibrates for that long, but at most 2000 ms, and returns when it is over. */
void OV410_VibratorTime(DWORD milliseconds);

/* The terminal has no such lights: these give their argument back. */
int OV410_LEDFirst(int value);
int OV410_LEDSecond(int value);

/* ---- Queries ----
 *
 * Each gives the byte that the board answers, or the last line result if it does not answer. */

int OV410_LCDBrightLevel(void);
int OV410_BTGPDetect(void);
int OV410_FN_FuncKey(void);
int OV410_ChkGunDetect(void);

/* ==== Device services ======================================================================== */

/* ---- OS keys ----
 *
 * The values of HKEY_CURRENT_USER\ControlPanel\OV410Key say which window gets which key. These
 * calls give 0 on success, and otherwise an error number of the system. */

/* Each first frees those of the keys 1 to 9 whose windows no longer exist. */
LONG OV410_OSKey1_HWND(HWND window);
LONG OV410_OSKey2_HWND(HWND window);
LONG OV410_OSKey3_HWND(HWND window);
LONG OV410_OSKey4_HWND(HWND window);
LONG OV410_OSKey5_HWND(HWND window);
LONG OV410_OSKey6_HWND(HWND window);
LONG OV410_OSKey7_HWND(HWND window);
LONG OV410_OSKey1_HWND_Close(void);
LONG OV410_OSKey2_HWND_Close(void);
LONG OV410_OSKey3_HWND_Close(void);
LONG OV410_OSKey4_HWND_Close(void);
LONG OV410_OSKey5_HWND_Close(void);
LONG OV410_OSKey6_HWND_Close(void);
LONG OV410_OSKey7_HWND_Close(void);

/* Writes any value of that registry key. */
LONG OV410_KeyValue_Modify(const WCHAR* name, DWORD value);

/* Writes the values "PBEnable" and "PBMessageID". */
LONG OV410_PocketBuilder(DWORD enable, DWORD message_id);

/* ---- Scanner settings ----
 *
 * The plain names serve the 2D imager (HKEY_CURRENT_USER\ControlPanel\2DScanner), those ending in
 * 1DT the 1D engine (...\1DTScanner). A LONG result is 0 or an error number of the system. */

/* 0 if there is no such value. */
DWORD OV410_GetDWORDRegistry(const WCHAR* name);
DWORD OV410_GetDWORDRegistry1DT(const WCHAR* name);

LONG OV410_SetDWORDRegistry(const WCHAR* name, DWORD value);
LONG OV410_SetDWORDRegistry1DT(const WCHAR* name, DWORD value);

/* `text` has room for 130 characters, and a longer value is cut. A missing value leaves the buffer
 * as it was, and is an error only if the whole key is missing. */
LONG OV410_GetTCHARRegistry(const WCHAR* name, WCHAR* text);
LONG OV410_GetTCHARRegistry1DT(const WCHAR* name, WCHAR* text);

/* Keeps the first 50 characters. */
LONG OV410_SetTCHARRegistry(const WCHAR* name, const WCHAR* text);
LONG OV410_SetTCHARRegistry1DT(const WCHAR* name, const WCHAR* text);

/* ---- Sounds ---- */

/* Both start the sound file and return at once; they differ only in their line of debug output. */
void OV410_PlaySuccessSound(const WCHAR* path);
void OV410_PlayFailSound(const WCHAR* path);

/* From 0, silent, to 6; a level beyond either end counts as that end. Plays the default sound at
 * the new volume, and gives 0 if it could not. */
int OV410SetVolume(int level);

/* ---- Bluetooth and WLAN ----
 *
 * Switching a radio also saves its state in "\Flash Disk\OV410Setup.txt". The result is 0 if that
 * file could not be opened. */

/* 0 on the boards that have the Bluetooth driver, whose system version begins with OA or OE, and 1
 * on the others. */
int OV410_Bluetooth_Open_Check(void);

/* Switches the radio on and starts the driver. Gives 1: a failure, or a board without the driver,
 * is shown in a message box. */
int OV410_Bluetooth_Initialization(void);

/* Only 1 switches on, through OV410_Bluetooth_Initialization where there is a driver. Any value but
 * 0 is saved as "on". */
int OV410_Bluetooth_OnOff(int on);

/* Only 1 switches on. */
int OV410_WLAN_OnOff(int on);

/* Queries of the board: 0 is off. On the redirected boards WLAN always reads 0. */
int OV410_Bluetooth_Level(void);
int OV410_WLAN_Level(void);

/* ---- The CDMA modem ----
 *
 * The phone application is "running" when there is a window titled "Phone UI" and the system
 * version does not begin with OB, OG, OH or OK. It "owns the modem" when, besides, the module
 * values "0" and "32" are both 1. */

/* Posted to that window. lParam is the request, and wParam repeats it or points to a text:
 *
 *     1 the modem is on    2 switch it on    3 switch it off
 *     10 store the subscriber number (the caller's buffer)    11 dial (the library's buffer) */
#define MSG_PHONE_UI_COMMAND 1103

/* Switches only the supply; 1 is on. Gives the board's result. */
int OV_CDMAGSM_OnOff(int on);

/* Gives COM8 to the modem and switches it on, with 1, or off. Switching on takes 200 ms; if the
 * phone application owns the modem it is asked instead, after 4000 ms if the modem was off. While
 * that application is running without owning the modem, 0 leaves the modem as it is. */
void OV410_CDMA_OnOff(int on);

/* OV410_CDMA_OnOff with 1 and with 0, before and after a data connection. The first waits a further
 * 3500 ms if the phone application owns the modem. Both give 1. */
int OV410_CDMA_RasReady(void);
int OV410_CDMA_RasClose(void);

/* The modem's state: 0 is off. A phone application that owns the modem is told when it is on. */
int OV410_CDMA_Level(void);

/* Saves the number as the last one called and has a running phone application dial its first 129
 * characters. Gives the modem's state. */
int OV_CDMA_Call(const WCHAR* number);

/* Puts the subscriber number into a buffer of 50 characters, or fewer than two characters if it
 * cannot be found out. A running phone application is given 70 ms to store it, if the modem is on.
 * Otherwise, unless a number is stored, the modem is switched on, stays on, and is asked for up to
 * five seconds. A failure of COM8 is shown in a message box. */
void OV410_CDMA_PhoneNo(WCHAR* number);

/* ---- Identity and the saved registry ---- */

/* Each fills a buffer of 60 characters and gives 1, or gives 0 with the text "No Device ID". The
 * device ID is "0000" and the serial number. */
int OV410_SerialNo_Read(WCHAR* serial_number);
int OV410_DeviceID_Read(WCHAR* device_id);

/* Erases the board's identity record, and gives 1 on success. An identity that has once been read
 * stays in the registry, as "unique" in HKEY_CURRENT_USER\ControlPanel\Config, and is still given.
 */
int OV410_DeviceID_Earse(void);

/* The first starts the registry backup tool without waiting for it; the second deletes the saved
 * registry from the flash disk. Both give 1. */
int OV410_Registry_Save(void);
int OV410_Registry_Delete(void);

/* ---- Resuming from suspend, and the RF key ---- */

/* Posted after each resume. wParam points to the library's text "Power On", and lParam is 3. */
#define MSG_POWER_RESUMED 6007

/* Starts watching for resumes, unless that has been done. Gives the handle of the watching thread,
 * which the caller must not close, or null on failure. */
HANDLE OV410_PowerNotifyEvent(void);

/* Names the window for the message, before or after the start. */
void OV410_PowerNotifyHWND(HWND window);

/* Stops watching and forgets the window. */
void OV410_PowerNotifyClose(void);

/* Creates the event "RFKeyEvent" and, until the library is unloaded, shows a message box each time
 * it is set. Gives 0, or an error number of the system. If the event was there before, a message
 * box says so and the result is IDOK. */
DWORD OV410_RFKeyEvent(void);

/* ==== Barcode engines ======================================================================== */

/* ==== 13.56 MHz readers and the printer ====================================================== */

#ifdef __cplusplus
}
#endif
