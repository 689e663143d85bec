/* OV410UHF: the UHF module that answers on the terminal's serial port COM9.
 *
 * Power on, register a window, open, and give commands. No command waits for the module: its
 * answers are announced to the window, and OV410UHF_GET_RESULT fetches the text. ONLY THE LATEST
 * TEXT IS KEPT, and every frame of the module replaces it, so fetch it at once and before the next
 * command.
 *
 * If no module answers at power-on, OVKSUHF takes its place until power-off. A call is then
 * forwarded to the function of the same name in <ov410/ovksuhf.h>, with that function's limits,
 * messages and result, unless it is marked "module only". Those give 0 then. */
#pragma once

#include <ov410/uhf.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Posted to the window, beside UHF_MSG_LONGDATA (wParam 0, lParam 1) for a tag or data that was
 * read, and UHF_MSG_RESULT (1, 1) for an outcome in words. */
#define UHF_MSG_READY 1596u /* (1, 1): the module is awake. There is no text. */
#define UHF_MSG_DATA 1599u  /* (1, 0): the answer to a query. */

/* A buffer of this many characters holds any text with its terminator. */
#define OV410UHF_TEXT_CAPACITY 1529

/* ==== Power, opening and results ============================================================= */

/* Closes the port, supplies the module and looks for it, which takes 3.1 s. Gives 1 if it answers,
 * and otherwise the result of OVKSUHF_PowerON, or 0 if that library cannot be loaded. */
int OV410UHF_PowerON(void);

/* Closes the port and switches the supply off, which gives the line's result (12 on most boards);
 * or powers the radio off and unloads its library, which gives 1. */
int OV410UHF_PowerOFF(void);

/* Does nothing, and gives 1. */
int OV410UHF_PowerOnInit(void);

/* Opens the port and asks for the firmware's version, which takes 210 ms and posts UHF_MSG_DATA.
 * Gives 1, or 0 if the port cannot be had or is open already. A module that does not answer in
 * time counts as firmware 0. */
int OV410UHF_Open(void);

/* Does not stop a read that the module is running. Gives 0. */
int OV410UHF_Close(void);

int OV410UHF_IsOpen(void);

/* Gives 1. */
int OV410UHF_HWND(HWND window);

/* Takes the latest text. Gives 1, or 0 and the empty text if there is none. */
int OV410UHF_GET_RESULT(WCHAR* text);

/* Copies "0852" into a buffer of at least 5 characters, and gives 0. */
int OV410UHF_GetLibVersion(WCHAR* text);

/* Asks for the setting of that letter ('a' for all of them), which takes 210 ms, and copies the
 * latest text: the answer if it came in time, but during a read possibly a tag. Gives 1, or 0 and
 * the empty text if the query could not be sent. */
int OV410UHF_GET_ControlValue(int letter, WCHAR* text);

/* OV410UHF_GET_ControlValue with 'v'. */
int OV410UHF_GetFirmwareVersion(WCHAR* text);

/* The battery's charge in percent; 255 if the system cannot tell. */
int CheckBattery(void);

/* ==== Commands ===============================================================================
 *
 * Each wakes the module, which takes 50 ms, and gives 1 once its frame has been written. It gives 0
 * if the frame could not be written (a write that the line holds, as for a module that keeps CTS
 * down, fails after about half a second), and when it refuses with one of these UHF_MSG_RESULT
 * texts:
 *
 *     "Invalid Parameter"       data, a mask or a password is not hexadecimal, data or the kill
 *                               password is missing, or the command exceeds 254 characters
 *     "Insufficient PDA Power"  a read or write with the battery at 9 % or less
 *     "Not Supported"           the firmware is older than the number in [brackets]
 *     "Memory Overrun"          an address, pointer or count is out of range
 *
 * A mask or password that is null or empty is absent. Without its mask a _TagSelect command is the
 * plain one. Flags and characters count with their low byte. Banks are '0' to '3'. */

/* ---- Inventory ---- */

/* `mode` is the module's command letter: 'e' reads one tag and 'f' many.
 *
 * During a continuous read, one in the modes 'b', 'f' or 'y', or one in continue mode, a timer of
 * the calling thread watches the battery, unless the read has a mask. At 0 % it stops the read and
 * reports "Insufficient PDA Power". */
int OV410UHF_ReadUID(int mode);
int OV410UHF_ReadUID_TagSelect(int mode, const WCHAR* mask); /* [71] */
int OV410UHF_ReadEPC_Continuous(void);

/* Ends a read at once, without waking the module, and forgets the latest text. */
int OV410UHF_Stop(void);

/* Module only, and whatever the battery holds. */
int OV410UHF_ReadEPC(int mode);
int OV410UHF_MultiTagRead_Gen1(void);
int OV410UHF_OneTagRead_Gen1(void);

/* Module only. Reads one tag if `flag` is set, and otherwise asks for all settings. */
int OV410UHF_TEST(int flag);

/* ---- Tag memory ---- */

/* Pointers, up to 422820625, and counts are in words. A count is 1 to 16, or to 255 from firmware
 * 73 on. With a password [62], with a mask [72]. */
int OV410UHF_BankSelectRead(int bank, int pointer, int count, const WCHAR* password);
int OV410UHF_BankSelectRead_TagSelect(int bank, int pointer, int count, const WCHAR* mask,
                                      const WCHAR* password);
int OV410UHF_BankSelectWrite(int bank, int pointer, const WCHAR* data, const WCHAR* password);
int OV410UHF_BankSelectWrite_TagSelect(int bank, int pointer, const WCHAR* data, const WCHAR* mask,
                                       const WCHAR* password);

/* Module only. Addresses and counts go up to 255, and a count of 0 is taken as 1. */
int OV410UHF_READ_USER_MEMORY(int address, int count);
int OV410UHF_WRITE_USER_MEMORY(int address, const WCHAR* data);
int OV410UHF_LOCK_USER_MEMORY(int address, int count); /* [78] */

/* ---- Lock and kill ---- */

/* The flags pick the two passwords and three banks. An absent access password goes as eight zeros.
 * [61], with a mask [81]. */
int OV410UHF_Lock(int kill, int access, int epc, int tid, int user, const WCHAR* password);
int OV410UHF_Lock_TagSelect(int kill, int access, int epc, int tid, int user, const WCHAR* password,
                            const WCHAR* mask);
int OV410UHF_UnLock(int kill, int access, int epc, int tid, int user, const WCHAR* password);
int OV410UHF_UnLock_TagSelect(int kill, int access, int epc, int tid, int user,
                              const WCHAR* password, const WCHAR* mask);

/* Makes one field, 1 to 5 in the order above, locked or unlocked for good. With any other number
 * the command is sent and changes nothing. [61] */
int OV410UHF_Permalock(int field, int locked, const WCHAR* password);
int OV410UHF_Permalock_TagSelect(int field, int locked, const WCHAR* password, const WCHAR* mask);

int OV410UHF_TagKill(const WCHAR* password);                              /* [61] */
int OV410UHF_TagKill_TagSelect(const WCHAR* password, const WCHAR* mask); /* [81] */

/* Module only: two commands of one tag chip, which take 60 ms more. The numbers are ignored. */
int OV410UHF_HITACHI_Read_Lock(int, int, int, const WCHAR* password);
int OV410UHF_HITACHI_GET_SYSINFO(void);

/* ---- Settings ----
 *
 * Each reports "OK" 60 ms after its frame, whatever the module answers. A value beyond its limit
 * gives 0 without a report. */

int OV410UHF_SET_ContinueModeONOff(int on);
int OV410UHF_SET_QValue(int q);              /* Anything above 15 is sent as 15. */
int OV410UHF_SET_Session(int session);       /* '0' to '3'. [70] */
int OV410UHF_SET_ScanTime(int seconds);      /* Up to 60. */
int OV410UHF_SET_PowerControl(int level);    /* Up to 255. */
int OV410UHF_SET_LBT_CHState(int channels);  /* A bit for each of eight. [75] */
int OV410UHF_SET_LBT_Time(int milliseconds); /* Up to 4000. [83] */
int OV410UHF_SET_Default(void);

/* Module only. */
int OV410UHF_SET_Hopping(int band); /* The band's character. */
int OV410UHF_SET_HoppingONOFF(int on);
int OV410UHF_SET_CHNumber(int channel); /* Up to 15. */
int OV410UHF_SET_BuzzerOnOff(int on);

#ifdef __cplusplus
}
#endif
