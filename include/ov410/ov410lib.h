/* OV410Lib: the terminal's hardware. Lines and switches, module power, radios, keys, barcode
 * engines, 13.56 MHz readers and the printer.
 *
 * On desktop Windows, define WIN32_LEAN_AND_MEAN before the first <windows.h>, or before this
 * header if it comes first. Without it <windows.h> brings the print spooler, whose OpenPrinter and
 * ClosePrinter are other functions than this library's; the terminal's <windows.h> has none. A
 * program that also links the spooler has on x86-64 one ClosePrinter for all its files: the one
 * whose import library comes first in the link. Whatever the order,
 * GetProcAddress(GetModuleHandleW(L"OV410Lib.dll"), "ClosePrinter") reaches this library's.
 *
 * Sizes of text buffers count wide characters and include the terminator. */
#pragma once

#include <windows.h>

#ifdef _WINSPOOL_
/* Its ClosePrinter is another function than this library's. */
#error "ov410lib.h: <winspool.h> came in, directly or by <windows.h> without WIN32_LEAN_AND_MEAN"
#endif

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

/* Both start the sound file and return at once; they differ only in their line of debug output.
 * A null path stops the sound that is playing. */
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

/* Creates the event "RFKeyEvent" and, until the process ends, shows a message box each time it is
 * set. Gives 0, or an error number of the system. If the event was there before, a message box says
 * so and the result is IDOK. The thread that watches keeps the library loaded. */
DWORD OV410_RFKeyEvent(void);

/* ==== Barcode engines ======================================================================== */

/* The 1D engine and the framed engine use COM1, so only one of them can be open. Opening either
 * while it is open itself fails and changes nothing. Opening one while the other is open fails as
 * well, but only after it has set the lines as it does to power its own engine, which ends a scan
 * of the open one:
 *
 *   - the framed engine's open releases the trigger, clears the wake-up line and switches the
 *     supply on, at once;
 *   - the 1D engine's open takes 220 ms to switch the supply on, release the trigger and clear the
 *     wake-up line; where the engine speaks SSI it sets that line instead, and at the end switches
 *     the supply on, releases the trigger and sets the wake-up line once more.
 *
 * A result function that is given a null buffer gives 0 and does nothing. */

/* ---- The engines' lines ----
 *
 * Other names for OV410_FFGP2_Ctl, OV410_FFGP12_Ctl, OV410_FFGP8_Ctl and OV410_FFGP11_Ctl. */

int OV410_FFVcc(int sub_code); /* 2 on, 3 off, 4 read. */
int OV410_2DVcc(int sub_code);
int OV410_FFTrigger(int sub_code); /* 8 pulls the trigger and 7 releases it. */
int OV410_2DTrigger(int sub_code);
int OV410_FFPowerDown(int sub_code); /* 14 reads other than 0 while the engine sleeps. */
int OV410_2DPowerDown(int sub_code);
int OV410_FFWakeUp(int sub_code); /* 18 and then 17 wake it. */
int OV410_2DWakeUp(int sub_code);

/* ---- Key emulation ----
 *
 * The barcode of a scan that was started with ..._EmlStart goes to the window with the focus, and
 * no message is posted. These scanner settings of the engine say how:
 *
 *     "ResultType"  1: typed, without the characters that an American keyboard lacks.
 *                   2: pasted through the clipboard, or typed if the clipboard cannot be had;
 *                      then a barcode with a character that has no key is not sent at all.
 *                   Otherwise nothing is sent.
 *     "Terminator"  The key that follows. 1 to 3: Enter; 4: Space; 5: Tab; otherwise none.
 *     "PlaySound", "Vibrator"  Other than 0: a sound, and 300 ms of vibration. */

/* Posted to the task bar before each typed character. */
#define MSG_TASKBAR_KEY_NOTE 1525

/* Gives one of the OS keys 1 to 9 to a window; key 1 starts a scan. The result is 0 or an error
 * number of the system: ERROR_INVALID_PARAMETER for a number of more than five characters. */
LONG OV410_SetEmulKey(HWND window, int os_key);

/* ---- The 1D engine: trigger and collect ----
 *
 * With module value "1" = 3 the engine speaks SSI; otherwise it is the plain serial kind. */

/* A barcode can be fetched. lParam is 1. wParam is 0 from an SSI engine; from a serial one it
 * points to the library's copy of this barcode's text, which is empty once the barcode has been
 * fetched, and is used again 16 messages later. */
#define MSG_SCAN1D_RESULT 5922

#define OV410_1D_TEXT_SIZE 512
#define OV410_1D_NAME_SIZE 12 /* Longer names are cut to fit. */
#define OV410_1D_LETTER_SIZE 2

/* Names the window for the message. An SSI engine forgets it when it is closed, and needs one even
 * for key emulation. */
void OV410_1D_TC_HWND(HWND window);

/* Gives 1 or 0, within a second, or 6.5 s if an SSI engine does not answer, which counts as open.
 * One that refuses its settings is opened as a serial engine. */
int OV410_1D_TC_Open(void);

/* Pulls the trigger and gives 1, or gives 0 if it is already pulled. A barcode releases it. */
int OV410_1D_TC_ScanStart(void);

/* The same for key emulation. Gives 12, or 1 if an SSI engine's trigger is already pulled. */
int OV410_1D_TC_EmlStart(void);

void OV410_1D_TC_ScanStop(void);

/* Takes a barcode, with the name of its symbology and its code-ID letter, and gives 1.
 *
 * A serial engine keeps the last 16 barcodes that it announced, and gives each once, oldest first.
 * With none of them left it gives the barcode that it typed last, once, unless another barcode,
 * typed or announced, has come since: typing has delivered it, so an application in key emulation
 * need not fetch. OV410_1D_Scan_Result leaves only its own. A serial engine has names and letters
 * only if it is configured to send them. Without a barcode the result is 0, and `text` and `name`
 * are emptied.
 *
 * An SSI engine queues the last 4096. The result is 1 even without one: the text is then empty and
 * the name is "Not Applicable". Its names are cut to the 11 characters that OV410_1D_NAME_SIZE
 * leaves, so that one reads "Not Applica". */
int OV410_1D_TC_Result(WCHAR* text, WCHAR* name, WCHAR* letter);

/* Switches a serial engine off and frees OS key 1. An SSI engine is only sent to sleep, and the
 * close waits for it to answer that: up to 3 s. */
void OV410_1D_TC_Close(void);

/* ---- The 1D engine: scan and wait ----
 *
 * These always take the engine for the plain serial kind. */

/* Gives 1 or 0. Afterwards the time-out reads 2000, though the port has the one set before. */
int OV410_1D_Scan_Open(void);

/* The longest wait for a barcode and for each of its characters; at least 500. It is stored even
 * while the port is closed, when the result is 0. */
int OV410_1D_Scan_SetTimeout(DWORD milliseconds);
DWORD OV410_1D_Scan_GetTimeout(void);

/* Pulls the trigger and waits. Gives 1 with the buffers filled as by OV410_1D_TC_Result, or 0 with
 * them untouched. */
int OV410_1D_Scan_Result(WCHAR* text, WCHAR* name, WCHAR* letter);

/* Switches the engine and the vibrator off, and gives the board's result. */
int OV410_1D_Scan_Close(void);

void OV410_1D_Scan_LedDisplay(void); /* Does nothing. */

/* ---- The 2D imager ----
 *
 * Where the result is the SDK's, 0 is success. A scan first wakes or powers the imager if need be,
 * which shows a notice and takes from 200 ms; it fails if the imager still sleeps after 3 s. */

/* A scan has ended. wParam points to a constant text: "Scan Success" with lParam 1 if there is a
 * barcode to fetch, "Scan Stop" with lParam 0 if not. */
#define MSG_SCAN2D_RESULT 5921

#define OV410_2D_TEXT_SIZE 4097
#define OV410_2D_NAME_SIZE 44
#define OV410_2D_IDENTIFIER_SIZE 2

/* Powers the imager and connects to it, trying for about 10 s. Both give 1 or 0. The first also
 * frees the OS keys whose windows no longer exist. */
int OV410_2D_Open(void);
int OV410_2D_Scan_Open(void);

/* Disconnects, switches the imager and the vibrator off, and gives the board's result. The first
 * also frees OS key 1. */
int OV410_2D_Close(void);
int OV410_2D_Scan_Close(void);

void OV410_2D_HWND(HWND window);

/* Starts a scan and gives 1; gives 0 if one is running or none could be started. */
int OV410_2D_ScanStart(void);

/* Starts a scan for key emulation. Gives the SDK's result, or -1 if the imager did not wake. */
int OV410_2D_EmlStart(void);

/* Gives the SDK's result. */
int OV410_2D_ScanStop(void);

/* Takes the latest barcode, with the name and the identifier of its symbology, and gives 1. Without
 * one it gives 0, and empties `text` and `name`. */
int OV410_2D_Result(WCHAR* text, WCHAR* name, WCHAR* identifier);

/* Scans and waits. Gives 1 with the buffers filled likewise, or 0 with them untouched. */
int OV410_2D_Scan_Result(WCHAR* text, WCHAR* name, WCHAR* identifier);

/* How long that waits; 2000 at first. */
void OV410_2D_Scan_SetTimeout(DWORD milliseconds);
DWORD OV410_2D_Scan_GetTimeout(void);

void OV410_2D_Scan_LedDisplay(void); /* Does nothing. */

/* Copies the name of a symbology. An unknown identifier leaves the buffer as it was. */
void OV410_2DGetSymbology(WCHAR identifier, WCHAR* name);

/* Resets the imager's configuration, and gives the SDK's result. */
int OV410_2D_Default(void);

/* Sets the imager to save power. Gives 1 or 0. */
int OV410_2D_PowerSaveMode(void);

/* The steps of opening, one by one. The first powers and wakes the imager and the second only wakes
 * it; they give 0, or -1 if power or waking takes more than 3 s. */
int OV410_2D_Init(void);
int OV410_2D_StatusCheck(void);
int OV410_2D_WakeUpCTL(void); /* One short wake-up pulse. Gives 1. */
void OV410_2D_Delay(void);    /* Waits 900 ms. */
int hhp_open(void);           /* One attempt to connect. Gives 1 or 0. */
int hhp_close(void);          /* Gives the SDK's result. */

/* ---- The framed scan engine ---- */

/* wParam points to a data frame, unescaped, from STX to ETX, and lParam is its length in bytes.
 * The frame is the library's and is overwritten 64 frames later: copy it while handling the
 * message. Both are 0 when the engine has no data. */
#define MSG_NEWSCAN_FRAME 1345

#define OV410_NEWSCAN_FRAME_SIZE 512 /* Longer frames are dropped. */

/* Powers the engine and opens its port, with `window` to get the messages. Gives 1 or 0. */
int Scanner_PortOpen_NewScan(HWND window);

/* Switches the engine off. Gives 12. */
int Scanner_PortClose_NewScan(void);

/* Sends the command that the low byte names, from 0 to 30; 26, 27 and any other have no payload. */
void Scanner_TX_NewScan(int command);

/* Send the protocol's control frames, and give 1 if the frame was written. The library itself
 * answers the engine's frames. */
int Scanner_ACK_NewScan(void);
int Scanner_ABORT_NewScan(void);
void Scanner_AutoSync_NewScan(void);

/* ==== 13.56 MHz readers and the printer ====================================================== */

/* ---- The five reader families ----
 *
 * RF1, RF2, RF3, RF1UHF and RFSUHF readers sit on COM9 and share one port, one window and one set
 * of results. Opening a family closes whichever was open. Open it, name a window, start an
 * operation, and wait for the message that ends it; there is no time limit.
 *
 * The messages are posted. wParam points to a text of the library, and lParam says what it means:
 *
 *     0  RF1, RF3: the port could not be set up     5  the write failed or was refused
 *     1  a UID; the text is that UID                6  RF3: the lock is over
 *     2  the blocks have been read                  7  RF3: the lock was refused
 *     3  the read must be repeated                  8  progress; go on waiting
 *     4  the block has been written
 *
 * RF2, RF1UHF and RFSUHF also post 4 when the port cannot be set up, and with 2 their text is the
 * tag's UID. A UID in a message lasts until 15 more have been posted; other texts are constants. */

#define MSG_RF1_STATUS 5968 /* RF1 and RF3. */
#define MSG_RF2_STATUS 5969
#define MSG_RF1UHF_STATUS 5970
#define MSG_RFSUHF_STATUS 5971

#define OV410_RF_TEXT_SIZE 512
#define OV410_RF_STATUS_SIZE 52

/* These give 1, or 0 if the port cannot be set up; close the family in either case. RF3 and RFSUHF
 * switch the reader on. */
int OV410_RF1_Open(void);
int OV410_RF2_Open(void);
int OV410_RF3_Open(void);
int OV410_RF1UHF_Open(void);
int OV410_RFSUHF_Open(void);

/* Five names for one function. Call it before opening to be told why that failed. */
void OV410_RF1_HWND(HWND window);
void OV410_RF2_HWND(HWND window);
void OV410_RF3_HWND(HWND window);
void OV410_RF1UHF_HWND(HWND window);
void OV410_RFSUHF_HWND(HWND window);

/* These close the port, and switch off the reader and the vibrator. */
void OV410_RF1_Close(void);
void OV410_RF2_Close(void);
void OV410_RF3_Close(void);
void OV410_RF1UHF_Close(void);
void OV410_RFSUHF_Close(void);

/* These end the operation under way. */
void OV410_RF1_STOP(void);          /* Switches the reader off. */
void OV410_RF2_STOP(void);          /* Closes the port and switches the reader off. */
void OV410_RF3_STOP(void);          /* If there is one, restarts the reader and posts "RF Stop". */
void OV410_RF3_STOP_INTERNEL(void); /* Leaves the reader as it is. */
void OV410_RF1UHF_STOP(void);       /* Switches the reader off. */
int OV410_RFSUHF_STOP(void);        /* Gives 1 if the stop command went out. */

/* These wait for one tag; RFSUHF reports tags until it is stopped. They give 1, or 0 if the request
 * of RF3 or RFSUHF cannot be written. An answer of over 255 characters is passed over.
 *
 * Every RF2 result closes the port. Its UID read opens the port anew by itself; before any other
 * RF2 operation, call OV410_RF2_Open again. */
int OV410_RF1_UID_Read(void);
int OV410_RF2_UID_Read(void);
int OV410_RF3_UID_Read(void);
int OV410_RF1UHF_UID_Read(void);
int OV410_RFSUHF_UID_Read(void);

/* These read up to 31 blocks; RF3 takes the number of blocks after the first. They give 1 if the
 * request went out. A number outside 0 to 255 gives 0 and does nothing.
 *
 * If another operation is under way, RF2, RF1UHF and RFSUHF stop it and post 3 before they go on.
 * For RF2 that closes the port, so the call fails. */
int OV410_RF1_Block_Read(int first, int last);
int OV410_RF2_Block_Read(int first, int last);
int OV410_RF3_Block_Read(int first, int further);
int OV410_RF1UHF_Block_Read(int first, int last);
int OV410_RFSUHF_Block_Read(int first, int last);

/* A block is 8 hexadecimal digits. Results are as for a read, with 5 posted in place of 3. These
 * also give 0 and do nothing if the data has a control character, one that ANSI lacks, or more than
 * 15 bytes; RF3 takes exactly 8 characters. */
int OV410_RF1_Block_Write(int block, const WCHAR* data);
int OV410_RF2_Block_Write(int block, const WCHAR* data);
int OV410_RF3_Block_Write(int block, const WCHAR* data);
int OV410_RF1UHF_Block_Write(int block, const WCHAR* data);
int OV410_RFSUHF_Block_Write(int block, const WCHAR* data);

/* RF1 and RF3 writes go between these: the first restarts the reader and waits 70 ms for it, and
 * the second is the family's stop. They give 1. */
int OV410_RF1_Block_Write_Ready(void);
int OV410_RF1_Block_Write_End(void);
int OV410_RF3_Block_Write_Ready(void);
int OV410_RF3_Block_Write_End(void);

/* Despite its name this is a write: it puts "31313131" into block 1 of the tag. Gives 1 if the
 * request went out; otherwise 0, and "WriteFile Fail" is posted with 4. */
int OV410_RF2_Block_Stop(void);

/* Locks a block for good; the result is as for a read. The request is made until the reader has
 * confirmed it three times, with a restart and "RF Stop" in between, and the block is read back.
 * If that works, a message box says so and nothing more is posted. The sixth read-back posts
 * "Lock Success" (6) whatever it brings. A refusal is "Lock Success2" (7). */
int OV410_RF3_Lock(int block);

/* The last two steps of a lock on their own: the read-back, whose repeats read the block that was
 * locked last, and the restart of the reader that posts "Lock Success". */
int OV410_RF3_Block_Read_LOCK(int block, int further);
void OV410_RF3_STOP_LOCK(void);

/* These copy the last UID, or the last blocks as hexadecimal text, into a buffer of
 * OV410_RF_TEXT_SIZE characters. The next operation clears both. */
void OV410_RF1_UID_Result(WCHAR* uid);
void OV410_RF2_UID_Result(WCHAR* uid);
void OV410_RF3_UID_Result(WCHAR* uid);
void OV410_RF1UHF_UID_Result(WCHAR* uid);
void OV410_RFSUHF_UID_Result(WCHAR* uid);
void OV410_RF1_Block_Result(WCHAR* data);
void OV410_RF2_Block_Result(WCHAR* data);
void OV410_RF3_Block_Result(WCHAR* data);
void OV410_RF1UHF_Block_Result(WCHAR* data);
void OV410_RFSUHF_Block_Result(WCHAR* data);

/* Both copy the last status text of any family, cut to fit a buffer of OV410_RF_STATUS_SIZE
 * characters. It is nearly always the text of the last message. */
void OV410_RF_Status(WCHAR* status);
void OV410_RF3_Status(WCHAR* status);

/* ---- The smart module ---- */

/* Posted for each whole line of up to 511 characters, after which the module is switched off.
 * wParam points to the text, which lasts until 15 more have been posted; lParam is its length. */
#define MSG_SM_LINE 1349

/* Switches the module on and opens COM9, or opens it anew. Gives 1, or 0 on failure. The port stays
 * open until the process ends, and the module's thread keeps the library loaded until then. */
int RF1356_SM_Read(HWND window);

/* Switches the module on and asks it for a line. */
void RF1356_SM_ReadCMD(void);

/* ---- The printer and its magnetic-stripe reader ----
 *
 * Unless it says otherwise, a command gives 1 if it went out and 0 if not, and only the low byte
 * of a number counts. */

/* Waits 1200 ms for the printer and opens COM6, COM8 or COM9, after closing a port that it had
 * open. Gives 1, or 0 on failure; call ClosePrinter in either case. */
#ifndef _WINSPOOL_ /* Which the error at the top has named. */
int OpenPrinter(int port_number);
void ClosePrinter(void);
#endif

/* Resets the printer, which also forgets its image. */
int PrintInit(void);
int PrinterPowerOff(void);

/* Takes 300 ms. Gives 1, 2 or 3 for the printer's answers 'O', 'P' and 'B', and 0 for none. */
int CheckPowerState(void);

/* The values are those of the ESC/POS commands. */
int PrintSetAlignMode(int mode);   /* ESC a */
int SetFontStyle(int style);       /* ESC ! */
int SetHangulFontStyle(int style); /* FS ! */
int Japan(void);                   /* FS & */
int SetBarcodeHeight(int height);  /* GS h */
int SetBarcodeWidth(int width);    /* GS w */
int SetBarcodeDefaultFont(void);   /* Height 36, width 4. */

/* These send text in ANSI, and add no line feed. */
void PrintLine(const WCHAR* text);
int PrintLineChar(const char* text);
int PrintKSC(int first, int second); /* The two bytes of a KS C 5601 character. */
int PrintLF(void);
int PrintCR(void);

/* Any other type is the barcode system of GS k. */
#define OV410_BARCODE_CODE128_A 73
#define OV410_BARCODE_CODE128_B 74
#define OV410_BARCODE_CODE128_C 75

/* Letters are printed in upper case; only PrintBarcodeChar with Code 128 keeps them as they are.
 * Nothing is sent for a text of over 255 bytes (253 in code sets A and B), nor in code set C for
 * anything but up to 253 pairs of digits. */
void PrintBarcode(const WCHAR* text, int type);
void PrintBarcodeChar(const char* text, int type);

/* Sends a BMP file to the printer's memory, last stored row first and regardless of its palette.
 * Nothing happens unless it is whole, uncompressed and 384 dots wide at one bit each. */
void SaveMemoryBitmap(const WCHAR* path);
int GetImageHeight(void); /* The rows of the last bitmap sent. */

/* Gives 1 or 0: what the printer answers within 10 ms, or else what was last known. */
int IsImageInMemory(void);
int PrintImage(void);
int PrintImageLF(void); /* The same as PrintLF. */

/* Posted for each track of a card. wParam points to the text, which lasts until 15 more have been
 * posted; lParam is 1. */
#define MSG_MSR_TRACK1 5973 /* It begins with '%'. */
#define MSG_MSR_TRACK 5974  /* Any other. */

#define OV410_MSR_TEXT_SIZE 512

/* Two names for one function: they name the window for those messages. */
void PrintSetHWND(HWND window);
void StartWndCommunication(HWND window);

/* Copies the newest track into a buffer of OV410_MSR_TEXT_SIZE characters. */
void OV410_MSR_Result(WCHAR* track);

#ifdef __cplusplus
}
#endif
