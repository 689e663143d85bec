/* OVKSUHF: the terminal's UHF radio module.
 *
 * Call PowerON, Open and HWND, then start tag operations, one at a time. Each runs on a thread of
 * the library, and its results wait in a queue, announced by messages, until GET_RESULT takes them.
 * Any thread may call any function.
 *
 * Results, with the values that the _Done functions give for them:
 *
 *     "OK", "Success", "EAS"     0      "Invalid Parameter"        -5
 *     "Not Connected"           -1      "Command Error"            -6   also while another runs
 *     "Not Detect"              -2      "Insufficient PDA Power"   -7   at 9 % charge or less
 *     an error of the radio     -3      "Not Supported"            -9
 *     "Not Opened"              -4      "Multi Read Stop"         -10
 *                                       "Power Off"               -11
 *
 * The radio's errors are "Other Error", "Memory Overrun", "Memory Locked", "Insufficient Tag
 * Power", "Non-specific Error", "Access Timeout", "Bad Access Password", "Not Detect", "Check
 * Antenna", "Try after cooled", and a longer text for a tag error that is not known.
 *
 * A tag's text from an inventory begins with its PC word, four hexadecimal digits, and the EPC
 * follows; in RSSI mode the signal strength comes after, from a ',' on. A `mask` picks the tags
 * whose EPC, without the PC word, begins with its hexadecimal digits, of which the first 64 count;
 * null or empty picks any tag. So the mask that picks a tag just read is its text without the first
 * four digits and without anything from a ',' on. A null password stands for 0. Text that is not
 * hexadecimal is an "Invalid Parameter", and nothing is sent. Flags are true unless they are 0. */
#pragma once

#include <ov410/uhf.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A buffer of this size holds a version, the settings, an EPC or a result text. */
#define OVKSUHF_TEXT_CAPACITY 256

/* ==== Power and identity ===================================================================== */

/* Powers the module and looks for the radio, which takes 600 ms, or 1600 ms if it needs a second
 * try. Gives 1 if the radio answered. It leaves the library closed, with the default settings. */
int OVKSUHF_PowerON(void);

/* Closes the library and switches the module off. Gives 1, or 0 if PowerON has not been called.
 * Here, in PowerON and in PowerOnInit a running operation is ended without a further result. */
int OVKSUHF_PowerOFF(void);

/* Power-cycles the module of an open library, as after a suspend, and gives it the current settings
 * again. If that fails, it gives 0 and the library is closed. On a closed one it just gives 1. */
int OVKSUHF_PowerOnInit(void);

/* Opens the radio with the default settings, and gives 1; an open library stays as it is. Otherwise
 * it gives 0 and the last result says why. */
int OVKSUHF_Open(void);

/* Always closes. Gives 1, or 0 if it first had to end an operation that Stop had not been called
 * for. */
int OVKSUHF_Close(void);

int OVKSUHF_IsOpen(void);

/* Copies "268". Gives 1, or 0 for a null buffer. */
int OVKSUHF_GetLibVersion(WCHAR* version);

/* Copies the radio's version, such as "mac1.3.21", and gives 1. Until the first Open it copies the
 * empty text and gives 0. */
int OVKSUHF_GetFirmwareVersion(WCHAR* version);

/* The battery's charge in percent; 255 if the system cannot tell. */
int OVKSUHF_CheckBattery(void);

/* These do nothing, and give their argument back. */
int OVKSUHF_TEST(int value);
int OVKSUHF_ReadEPC(int value);
int OVKSUHF_LockBit(int value);
int OVKSUHF_GetLockBit(int value);
int OVKSUHF_LOCK_USER_MEMORY(int value);

/* ==== Results ================================================================================
 *
 * The queue holds 29 results; one more pushes the oldest out. An inventory waits until its previous
 * tag has been taken, so however slow the application is, no tag is lost. Results outlast Close. */

/* wParam of the messages. lParam is the result's key for GET_RESULT_MESSAGE. */
#define OVKSUHF_WPARAM_DATA 0 /* With UHF_MSG_LONGDATA. */
#define OVKSUHF_WPARAM_TEXT 1 /* With UHF_MSG_RESULT. */
#define OVKSUHF_WPARAM_EPC 4  /* With UHF_MSG_LONGDATA: the PC word and the EPC. */

/* Polling: results are not queued; read them with GET_LAST_ERROR, GET_EPC and GET_DATA. Memory,
 * lock, kill and chip commands then return only when they are over. PowerON, Open and SET_Default
 * clear this bit. */
#define OVKSUHF_MODE_POLLING 0x1u
/* The EPC of the tag that a command addresses is queued before the command's result. */
#define OVKSUHF_MODE_ADDRESSED_EPC 0x2u
/* An EPC ends in the signal strength of the last inventory, as in ",RSSI=-62.3". */
#define OVKSUHF_MODE_RSSI 0x4u

/* Name the window for the messages, and give 1. HWND_EX also sets and then clears mode bits. */
int OVKSUHF_HWND(HWND window);
int OVKSUHF_HWND_EX(HWND window, DWORD set_bits, DWORD clear_bits);

/* Takes the oldest result into a buffer of UHF_RESULT_CAPACITY, or drops it if that is null, and
 * gives 1. With nothing queued it copies the empty text and gives 0. */
int OVKSUHF_GET_RESULT(WCHAR* text);

/* Takes the result that a message announced, and drops all older ones. If it is no longer queued,
 * the text is empty. Gives 1. The message number and wParam are not used. */
int OVKSUHF_GET_RESULT_MESSAGE(WCHAR* text, UINT message, WPARAM wparam, LPARAM lparam);

/* The latest EPC, and the latest data read (which needs UHF_RESULT_CAPACITY), in any mode. */
void OVKSUHF_GET_EPC(WCHAR* text);
void OVKSUHF_GET_DATA(WCHAR* text);

/* The latest result text. It is the library's and changes in place. Nearly every function begins by
 * setting it to "OK", even IsOpen; those of this section that fetch something do not. */
const WCHAR* OVKSUHF_GET_LAST_ERROR(void);

/* ==== Inventory ==============================================================================
 *
 * These return at once in every mode. Why one did not start is posted, even when polling. */

/* Mode 'j' reads one tag and ends with "OK", or "Not Detect" after the scan time; with the continue
 * mode on it keeps reading until Stop. Mode 'y' reads all tags, over and over, and ends with "Multi
 * Read Stop" after the scan time. Gives 1 if the inventory started. */
int OVKSUHF_ReadUID_TagSelect(int mode, const WCHAR* mask);

/* Without a mask: mode 'e' is 'j' and mode 'f' is 'y'. */
int OVKSUHF_ReadUID(int mode);

/* Reads all tags until Stop, whatever the scan time. Gives 1 even if it did not start. */
int OVKSUHF_ReadEPC_Continuous(void);

/* Reports "EAS" for each alarm of a Ucode tag, for that long or, with 0, until Stop. Its end has no
 * result of its own. Gives 1 if the scan started. */
int OVKSUHF_EASAlarm_Ucode(DWORD milliseconds);

/* Asks the running operation to end and gives 0; the operation's last result follows. If none is
 * running, it reports "OK" (or "Not Opened") and gives 1. */
int OVKSUHF_Stop(void);

/* ==== Memory, lock and kill ==================================================================
 *
 * Each waits for a tag for the scan time, which by default has no limit, and reports the data read,
 * "Success" or an error. It gives 1 if it started. When polling it gives 1 only if the last result
 * is then "OK": that is so after a read, but "Success" gives 0, so look at GET_LAST_ERROR.
 *
 * Pointers and counts are in 16-bit words. The password of a read or write has exactly eight
 * digits; of the others the first eight count. */

/* At most 256 words of a read are delivered. */
int OVKSUHF_BankSelectRead(int bank, int pointer, int count, const WCHAR* password);
int OVKSUHF_BankSelectRead_TagSelect(int bank, int pointer, int count, const WCHAR* mask,
                                     const WCHAR* password);
void OVKSUHF_READ_USER_MEMORY(int pointer, int count);

/* `data` has 1 to 255 words of four digits; a short last one is filled up with zeros. All go to the
 * same tag, and "Success" comes once, when all are written. After an error some may have been. */
int OVKSUHF_BankSelectWrite(int bank, int pointer, const WCHAR* data, const WCHAR* password);
int OVKSUHF_BankSelectWrite_TagSelect(int bank, int pointer, const WCHAR* data, const WCHAR* mask,
                                      const WCHAR* password);
int OVKSUHF_WRITE_USER_MEMORY(int pointer, const WCHAR* data);

/* The flags choose what is locked or unlocked. Of `user` only the low 8 bits count. */
int OVKSUHF_Lock(int kill, int access, int epc, int tid, int user, const WCHAR* password);
int OVKSUHF_Lock_TagSelect(int kill, int access, int epc, int tid, int user, const WCHAR* password,
                           const WCHAR* mask);
int OVKSUHF_UnLock(int kill, int access, int epc, int tid, int user, const WCHAR* password);
int OVKSUHF_UnLock_TagSelect(int kill, int access, int epc, int tid, int user,
                             const WCHAR* password, const WCHAR* mask);

/* Locks a UHF_FIELD_ for good or, if `locked` is 0, unlocks it for good. */
int OVKSUHF_Permalock(int field, int locked, const WCHAR* password);
int OVKSUHF_Permalock_TagSelect(int field, int locked, const WCHAR* password, const WCHAR* mask);

/* The kill password must not be null. */
int OVKSUHF_TagKill(const WCHAR* kill_password);
int OVKSUHF_TagKill_TagSelect(const WCHAR* kill_password, const WCHAR* mask);

/* ---- Synchronous forms ----
 *
 * These return when the operation is over, queue nothing, and give the value of its result. The
 * text is written only if there is something to write. Another thread can end the wait with Stop.
 */

/* The PC word and EPC of the first tag to answer. It does not test the battery before it starts. */
int OVKSUHF_InventoryOnce_TagSelect_Done(WCHAR* epc, const WCHAR* mask);

int OVKSUHF_BankSelectRead_TagSelect_Done(WCHAR* data, int bank, int pointer, int count,
                                          const WCHAR* mask, const WCHAR* password);
int OVKSUHF_BankSelectWrite_TagSelect_Done(int bank, int pointer, const WCHAR* data,
                                           const WCHAR* mask, const WCHAR* password);
int OVKSUHF_Lock_TagSelect_Done(int kill, int access, int epc, int tid, int user,
                                const WCHAR* password, const WCHAR* mask);
int OVKSUHF_UnLock_TagSelect_Done(int kill, int access, int epc, int tid, int user,
                                  const WCHAR* password, const WCHAR* mask);
int OVKSUHF_Permalock_TagSelect_Done(int field, int locked, const WCHAR* password,
                                     const WCHAR* mask);
int OVKSUHF_TagKill_TagSelect_Done(const WCHAR* kill_password, const WCHAR* mask);

/* ==== Commands of particular tag chips =======================================================
 *
 * They start, report and return as the memory commands do. `password`, `first`, `second` and
 * `third` are exactly eight digits, or null for 0. What the values mean is the chips' affair. */

/* ---- Ucode ---- */

int OVKSUHF_SetEAS_Ucode_TagSelect(DWORD on, const WCHAR* password, const WCHAR* mask);
int OVKSUHF_SetReadProtect_Ucode_Tagselect(DWORD on, const WCHAR* password, const WCHAR* mask);

/* ---- Secure ----
 *
 * The flags choose the pairs of lock bits that the command changes, from the highest down. The
 * plain forms set or clear a pair's lock bit, the Perma forms its permanent bit. */

int OVKSUHF_ReadLock_Secure_TagSelect(int high, int middle, int low, const WCHAR* password,
                                      const WCHAR* mask);
int OVKSUHF_PermaReadLock_Secure_TagSelect(int high, int middle, int low, const WCHAR* password,
                                           const WCHAR* mask);
int OVKSUHF_ReadUnlock_Secure_TagSelect(int high, int middle, int low, const WCHAR* password,
                                        const WCHAR* mask);
int OVKSUHF_PermaReadUnlock_Secure_TagSelect(int high, int middle, int low, const WCHAR* password,
                                             const WCHAR* mask);

/* Of `block` only the low 8 bits count. */
int OVKSUHF_BlockLock_Secure_TagSelect(DWORD block, int high, int low, const WCHAR* first,
                                       const WCHAR* second, const WCHAR* mask);
int OVKSUHF_PermaBlockLock_Secure_TagSelect(DWORD block, int high, int low, const WCHAR* first,
                                            const WCHAR* second, const WCHAR* mask);
int OVKSUHF_BlockUnlock_Secure_TagSelect(DWORD block, int high, int low, const WCHAR* first,
                                         const WCHAR* second, const WCHAR* mask);
int OVKSUHF_PermaBlockUnlock_Secure_TagSelect(DWORD block, int high, int low, const WCHAR* first,
                                              const WCHAR* second, const WCHAR* mask);

int OVKSUHF_BlockReadLock_Secure_TagSelect(DWORD block, int chosen, const WCHAR* first,
                                           const WCHAR* second, const WCHAR* mask);
int OVKSUHF_PermaBlockReadLock_Secure_TagSelect(DWORD block, int chosen, const WCHAR* first,
                                                const WCHAR* second, const WCHAR* mask);
int OVKSUHF_BlockReadUnlock_Secure_TagSelect(DWORD block, int chosen, const WCHAR* first,
                                             const WCHAR* second, const WCHAR* mask);
int OVKSUHF_PermaBlockReadUnlock_Secure_TagSelect(DWORD block, int chosen, const WCHAR* first,
                                                  const WCHAR* second, const WCHAR* mask);

/* `data` has 1 to 16 words. */
int OVKSUHF_BankSelectWriteMultiple_Secure_TagSelect(int bank, int pointer, const WCHAR* data,
                                                     const WCHAR* password, const WCHAR* mask);

/* Reports the information as data read. */
int OVKSUHF_GetSysInfo_Secure_TagSelect(const WCHAR* password, const WCHAR* mask);

int OVKSUHF_SetAttenuate_Secure_TagSelect(int on, DWORD level, const WCHAR* password,
                                          const WCHAR* mask);

/* ---- Iflex ---- */

int OVKSUHF_MBLock_Iflex_TagSelect(DWORD block, DWORD high, DWORD low, const WCHAR* first,
                                   const WCHAR* second, const WCHAR* mask);
int OVKSUHF_PermaMBLock_Iflex_TagSelect(DWORD block, DWORD high, DWORD low, const WCHAR* first,
                                        const WCHAR* second, const WCHAR* mask);

/* The tag's answer is not delivered: if all goes well, no result follows. */
int OVKSUHF_BPRead_Iflex_TagSelect(DWORD block, const WCHAR* first, const WCHAR* second,
                                   const WCHAR* mask);
int OVKSUHF_BPWrite_Iflex_TagSelect(DWORD block, const WCHAR* first, const WCHAR* second,
                                    const WCHAR* third, const WCHAR* mask);

/* `data` has 1 to 255 words. */
int OVKSUHF_LBRead_Iflex_TagSelect(DWORD pointer, DWORD count, const WCHAR* first,
                                   const WCHAR* second, const WCHAR* mask);
int OVKSUHF_LBWrite_Iflex_TagSelect(DWORD pointer, const WCHAR* data, const WCHAR* first,
                                    const WCHAR* second, const WCHAR* mask);

int OVKSUHF_Refresh_Iflex_TagSelect(const WCHAR* password, const WCHAR* mask);

/* ==== Settings ===============================================================================
 *
 * Each needs an open library, reports "OK" or why not, and gives 1 or 0. A value that the radio
 * refuses is stored all the same. While an operation runs, the radio takes the transmit cycle but
 * refuses power, band and channels: Stop first. */

/* These take effect with the next operation. */
int OVKSUHF_SET_QValue(int q);             /* 5 by default. */
int OVKSUHF_SET_Session(int session);      /* '0' to '3'. */
int OVKSUHF_SET_ScanTime(int seconds);     /* 0, the default, is no limit. */
int OVKSUHF_SET_ContinueModeONOff(int on); /* See ReadUID_TagSelect. */

/* Only stored. */
int OVKSUHF_SET_BuzzerOnOff(int on);

/* Transmits that many dB, 0 to 30, below the radio's limit. */
int OVKSUHF_SET_PowerControl(int step);

/* Chooses a band, 1 to 8, with its full power and the default transmit cycle. Success and a closed
 * library are not reported. The default is band 2, if the radio has it. */
int OVKSUHF_SetBand(int band);

/* Chooses a band by its letter: '4', '0', '2' and '3' are bands 1 to 4, '6' is 7 and '7' is 8. */
int OVKSUHF_SET_Hopping(int band_letter);

/* Hops over the band, or stays on the channel of SET_CHNumber, which itself ends the hopping. */
int OVKSUHF_SET_HoppingONOFF(int on);
int OVKSUHF_SET_CHNumber(int channel);

/* The channels that are on, with bit 0 for channel 1. Only bands 3, 4 and 8 take it. */
int OVKSUHF_SET_LBT_CHState(int channel_mask);

/* Three ways to set the transmit cycle, of which the latest holds: on for that long without a
 * pause; on and off times; or an air speed. An on time is at least 70 ms. */
int OVKSUHF_SET_LBT_Time(int milliseconds);
int OVKSUHF_SetAirDura(int on_milliseconds, int off_milliseconds);
int OVKSUHF_SetAirDuty(int air_speed);

/* Goes back to the default settings. If the radio refuses them, the library is closed. */
int OVKSUHF_SET_Default(void);

/* Copies the letter and then the setting that it names, in decimal, and gives 1:
 *
 *     v version    p power step    q Q            t scan time       c continue mode
 *     f band       b buzzer        s session      r channel mask    g LBT time
 *     o hopping    n channel       a all of these, in this order
 *
 * Band and session are characters under 'a' ("f0", "s1") and character codes on their own ("f48",
 * "s49"). For another letter or a closed library it gives 0, and reports nothing. */
int OVKSUHF_GET_ControlValue(int letter, WCHAR* text);

#ifdef __cplusplus
}
#endif
