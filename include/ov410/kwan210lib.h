/* KWAN210LIB: the KWAN-210 UHF reader module on a serial port. The same library is installed as
 * NORBELRFID, the name under which the reader front looks for it in the application's directory.
 *
 * Call KwInstanceOpen, then KwConnect. Unless it says otherwise, an export gives 1 for success and
 * 0 for failure, and without an instance it does nothing and fails.
 *
 * The library has no thread. It works from timers of the thread that opened the instance, so tags
 * arrive only while that thread dispatches messages. Any thread may call any export.
 *
 * The module sends each packet without a pause. What came while the thread was busy is read whole
 * when it polls again. A poll that finds nothing 1 s after the last bytes came drops the start of a
 * packet whose rest has not come; should the rest come later, it is taken for noise.
 *
 * The exports marked "Waits" dispatch the calling thread's messages and the module's packets until
 * the module has answered, for up to 2 s a try. Window procedures and the callback can run inside
 * them. These may call any export, KwInstanceClose included, but two things are not possible there:
 *
 *   - While one tag access or one read of a bypass or OEM register waits, another fails at once.
 *   - The library must not be freed while a call of it, or of its callback, has yet to return.
 *
 * The library does not load if the system's socket layer cannot be started. */
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ==== The library and its instance =========================================================== */

/* "1.3.4", with or without an instance. */
const WCHAR* KwLibVersion(void);

/* Creates the one reader instance, with a hidden window on the calling thread. Fails if there is
 * one already. */
int KwInstanceOpen(void);

/* Destroys the instance and closes its port; so does unloading the library. The module is not told
 * to stop reading. On another thread than the instance's, this takes up to 500 ms. */
int KwInstanceClose(void);

/* Opens a port such as "COM8:" at 115200 baud, starts polling it every 10 ms, and sends the module
 * all settings. Fails if the port cannot be opened, if the module does not give its version within
 * 2 s, and for the name "BYPDA". Once a port is open, later calls use it whatever they name. Waits.
 */
int KwConnect(const WCHAR* port_name);

/* Stops the polling and nothing else. The port stays open until the instance is closed. */
void KwDisconnect(void);

/* Both always give 1. */
int KwIsOpenComm(void);
int KwSetLUT(void);

/* When the instance's window gets this message, which is OV410Lib's MSG_POWER_RESUMED, the library
 * waits 1 s and sends the module its settings again. */
#define KW_MSG_POWER_RESUMED 6007

/* ==== Continuous reading ===================================================================== */

/* Start and stop one inventory after another. Each fails only if that is the state already. They
 * dispatch nothing and never wait for the instance's thread to do so.
 *
 * A round lasts for as long as the module goes on sending. Once it has sent nothing for 2 s in a
 * round, the round is over whether or not its end has come, and the library starts the next one at
 * once. So reading goes on after an end that was cut on the line, never sent by a module that was
 * reset or lost power, or lost to a call in the middle of the reading: whatever reads or writes a
 * register discards the input that has not been polled yet, tags included, and a read of a direct
 * register takes the next 8 bytes that come for its answer, and fails if they are something else.
 */
int KwBeginReadTag(void);
int KwFinishReadTag(void);

/* 1 between those two. */
int KwIsRunTagRead(void);

/* The pause between two inventories; 0 at first. */
void KwSetReadingInterval(int milliseconds);

/* Gets a tag's PC word, EPC and CRC-16 in `length` bytes, and behind them one more byte from the
 * module. They are the library's, and stay until the next tag. A result of 0 finishes the reading,
 * though tags that have been received already still come.
 *
 * It runs on the instance's thread, or on one that is inside an export that waits. */
typedef int (*InventoryCallback)(int length, BYTE* data, void* context);

/* From now on tags go to `callback` and not into the table. It can be replaced but not removed:
 * null fails. */
int KwSetCallbackFunction(InventoryCallback callback, void* context);

/* ==== The tag table ========================================================================== */

/* The table has a record for each distinct tag, in ascending order of its bytes, so a new tag moves
 * the indexes behind it. For an index outside the table the result is 0. */

#define KW_MAX_TAG_SIZE 132

int KwGetTagUIDCount(void);

/* Copies the tag's PC word, EPC and CRC-16 to a buffer of KW_MAX_TAG_SIZE bytes, and gives their
 * length. */
int KwGetTagUID(int index, BYTE* buffer);

int KwGetTagReadCount(int index);

/* The value of QueryPerformanceCounter at the latest read. */
LONGLONG KWGetTagReadTime(int index);

/* Empties the table, which beginning a reading does not. */
void KwDeleteAllDB(void);

/* ==== Tag access ============================================================================= */

/* These act on whichever tag answers first, and all four wait. Reading and writing use the bank of
 * KwSetMemoryBank and no password. `position` and `count` are in bytes; as tags are addressed in
 * words, an odd position means the byte before it. */

#define KW_MAX_READ_SIZE 236
#define KW_MAX_WRITE_SIZE 64

/* Fills `buffer` with exactly `count` bytes, or fails and leaves it alone. */
int KwReadTagMemory(int position, int count, BYTE* buffer);

/* `count` must be even and not 0. The data goes in chunks of 30 bytes; when one fails, those before
 * it stay written. */
int KwWriteTagMemory(int position, int count, const BYTE* data);

/* `payload` is the 20 bits of a Gen2 lock command. Both are tried once. */
int KwLockTag(DWORD payload, DWORD access_password);
int KwKillTag(DWORD access_password, DWORD kill_password);

/* How often a read (at first 8) and each chunk of a write (16) is tried in all. With 0 or less
 * they fail. Without an instance the getters give -1. */
void KwSetReadRetryCount(int count);
int KwGetReadRetryCount(void);
void KwSetWriteRetryCount(int count);
int KwGetWriteRetryCount(void);

/* ==== Settings =============================================================================== */

/* The instance keeps its settings, and KwConnect sends them again. The bank, Q and target are
 * accepted also when the module cannot be reached. */

/* 0 to 4; at first 1, the EPC bank. The getter asks the module, and gives -1 if that fails. */
int KwSetMemoryBank(int bank);
int KwGetMemoryBank(void);

/* The low four bits count; at first 6. The getter asks the module, and gives -1 if that fails. */
int KwSetGen2QValue(int q);
int KwGetGen2QValue(void);

#define KW_ATTENUATION_UNKNOWN (-100)

/* -3 to 30; at first 0. The getter gives what was last set if the module answers at all, and
 * otherwise KW_ATTENUATION_UNKNOWN. */
int KwSetRfPowerAttenuation(int attenuation);
int KwGetRfPowerAttenuation(void);

/* The session and target bits: 1 (at first) or 2, or 3 to change between the two after every
 * inventory. Waits. The getter gives the value whose turn it is, or -1 without an instance. */
int KwSetReaderTagProtocol(int bits);
int KwGetReaerTagProtocol(void);

/* In MHz. Mode 0 stays on `start`. Any other mode hops, in a random order, over at most 50 channels
 * from `start` to `end`, at least 0.05 apart. At first 910.6, 913.4, 0.2 and 1. */
int KwSetFrequency(double start, double end, double step, int mode);

/* ==== The module itself ====================================================================== */

/* Such as "KWAN-210 : v1.5.0"; empty if the module does not answer or there is no instance. The
 * text is the instance's, and changes with the next call of this or KwConnect. */
const WCHAR* KwGetReaderVersion(void);

/* The continuous carrier. The result says only that the command was sent. */
int KwSetCWPowerOn(void);
int KwSetCWPowerOff(void);

void KwEnterPowerSave(int on);

/* A soft reset. The settings are not sent again. */
void KwResetReader(void);

#define KW_REGISTER_DIRECT 0
#define KW_REGISTER_BYPASS 1 /* These hold 16 bits. */
#define KW_REGISTER_OEM 2

/* The low 16 bits of `address` count. For any other type a read fails, and a write goes to the
 * bypass registers. A write's result says only that it was sent. Both wait, except for the direct
 * registers. */
int KwReadReaderRegister(int type, int address, DWORD* value);
int KwWriteReaderRegister(int type, int address, DWORD value);

/* ==== The debug window ======================================================================= */

/* The instance's window has a text box with two logs, which record only while it is shown. */
void KwShowDebugWindow(int show);

#define KW_DEBUG_PACKETS 1  /* The check box "Com": every packet from the module. */
#define KW_DEBUG_COMMANDS 2 /* The check box "Msg": the library's operations and link errors. */

/* At first both are on. */
void KwSetDebugLevel(int bits);

#ifdef __cplusplus
}
#endif
