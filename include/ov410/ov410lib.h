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

/* ==== Barcode engines ======================================================================== */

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

/* Switches the module on and opens COM9, or opens it anew. Gives 1, or 0 on failure. Only
 * unloading the library frees the port for others. */
int RF1356_SM_Read(HWND window);

/* Switches the module on and asks it for a line. */
void RF1356_SM_ReadCMD(void);

/* ---- The printer and its magnetic-stripe reader ----
 *
 * Unless it says otherwise, a command gives 1 if it went out and 0 if not, and only the low byte
 * of a number counts. */

/* Waits 1200 ms for the printer and opens COM6, COM8 or COM9, after closing a port that it had
 * open. Gives 1, or 0 on failure; call ClosePrinter in either case. */
int OpenPrinter(int port_number);
void ClosePrinter(void);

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
