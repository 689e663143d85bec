/* OV_UHF: the UHF reader, whichever module the terminal carries.
 *
 * Power-on loads the library that serves the module: OV410UHF for the serial one, OVKSUHF for the
 * radio. Every other call goes to that library's function of the same name and gives its result, or
 * 0 while no library is loaded. <ov410/ov410uhf.h> and <ov410/ovksuhf.h> have the details.
 *
 * With either, a tag or data that was read is announced to the window with UHF_MSG_LONGDATA, and an
 * outcome with UHF_MSG_RESULT. Answer each with OV_UHF_GET_RESULT, and promptly: the radio pauses
 * until its tag has been fetched, and the serial module replaces it with the next.
 *
 * A tag's text from an inventory begins with its PC word, four hexadecimal digits, and the EPC
 * follows; the radio may append the signal strength, from a ',' on. A `mask` picks the tags whose
 * EPC, without the PC word, begins with its hexadecimal digits. So the mask that picks a tag just
 * read is its text without the first four digits and without anything from a ',' on. Passed back
 * whole, the text picks no tag, and the read goes on until it is stopped or the scan time of
 * OV_UHF_SET_Timeout, which is unlimited at first, has passed. */
#pragma once

#include <ov410/uhf.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A buffer of this many characters holds any text of either library with its terminator. */
#define OV_UHF_TEXT_CAPACITY 1529

/* ---- Power, opening and results ---- */

/* Supplies the module, dispatches the messages that wait in the calling thread's queue, and finds
 * out what is fitted, which takes at least 3.1 s. Gives 0 if nothing answers or its library cannot
 * be loaded. A reader that was open has to be opened again. */
int OV_UHF_PowerON(void);

/* Ends whatever is running, powers the module off and unloads its library. Gives 1, or 0 if none
 * was loaded. */
int OV_UHF_PowerOFF(void);

/* A window that is registered before power-on is not remembered. */
int OV_UHF_HWND(HWND window);
int OV_UHF_Open(void);

/* With the serial module the result is always 0. */
int OV_UHF_Close(void);
int OV_UHF_IsOpen(void);

/* Gives 0 and the empty text if there is nothing to fetch. */
int OV_UHF_GET_RESULT(WCHAR* text);

/* The version of the loaded library: "0852" for the serial module, "268" for the radio. */
int OV_UHF_GetLibVersion(WCHAR* text);

/* The setting of that letter as text; 'a' for all of them. */
int OV_UHF_GET_ControlValue(int letter, WCHAR* text);

/* ---- Inventory ---- */

/* 'e' reads one tag, 'f' many. */
int OV_UHF_ReadUID(int mode);

/* 'j' reads one tag, 'y' many, of those whose EPC begins with the hexadecimal `mask`. */
int OV_UHF_ReadUID_TagSelect(int mode, const WCHAR* mask);

int OV_UHF_ReadEPC_Continuous(void);
int OV_UHF_Stop(void);

/* ---- Tag memory ----
 *
 * Banks are '0' to '3'; pointers and counts are in words. Data, masks and passwords are hexadecimal
 * text, a password of eight digits. A mask or an access password may be null. */

int OV_UHF_BankSelectRead(int bank, int pointer, int count, const WCHAR* password);
int OV_UHF_BankSelectRead_TagSelect(int bank, int pointer, int count, const WCHAR* mask,
                                    const WCHAR* password);
int OV_UHF_BankSelectWrite(int bank, int pointer, const WCHAR* data, const WCHAR* password);
int OV_UHF_BankSelectWrite_TagSelect(int bank, int pointer, const WCHAR* data, const WCHAR* mask,
                                     const WCHAR* password);

/* For the serial module only: with the radio they do nothing and give 0. */
int OV_UHF_READ_USER_MEMORY(int address, int count);
int OV_UHF_WRITE_USER_MEMORY(int address, const WCHAR* data);
int OV_UHF_LOCK_USER_MEMORY(int address, int count);

/* ---- Lock and kill ---- */

/* The flags pick the two passwords and three banks. Only the low byte of `user` is passed on. */
int OV_UHF_Lock(int kill, int access, int epc, int tid, int user, const WCHAR* password);
int OV_UHF_Lock_TagSelect(int kill, int access, int epc, int tid, int user, const WCHAR* password,
                          const WCHAR* mask);
int OV_UHF_UnLock(int kill, int access, int epc, int tid, int user, const WCHAR* password);
int OV_UHF_UnLock_TagSelect(int kill, int access, int epc, int tid, int user, const WCHAR* password,
                            const WCHAR* mask);

/* Makes one field, 1 to 5 in the order above, locked or unlocked for good. */
int OV_UHF_Permalock(int field, int locked, const WCHAR* password);
int OV_UHF_Permalock_TagSelect(int field, int locked, const WCHAR* password, const WCHAR* mask);

int OV_UHF_TagKill(const WCHAR* password);
int OV_UHF_TagKill_TagSelect(const WCHAR* password, const WCHAR* mask);

/* ---- Settings ---- */

int OV_UHF_SET_QValue(int q);
int OV_UHF_SET_Session(int session); /* '0' to '3'. */
int OV_UHF_SET_PowerControl(int level);
int OV_UHF_SET_BuzzerOnOff(int on);
int OV_UHF_SET_LBT_Time(int milliseconds);
int OV_UHF_SET_LBT_CHState(int channels); /* Only the low byte is passed on. */
int OV_UHF_SET_Timeout(int seconds);      /* The library's SET_ScanTime. */
int OV_UHF_SET_ContinueModeONOFF(int on); /* The library's SET_ContinueModeONOff. */
int OV_UHF_SET_Default(void);

#ifdef __cplusplus
}
#endif
