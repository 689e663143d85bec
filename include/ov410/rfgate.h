/* rfgate: one interface over the five kinds of UHF reader module that a terminal may carry.
 *
 *     kind      module text           reached through
 *     legacy    "UX-31:1.0.0.1"       the serial port, at 9600 baud
 *     "M"       "UX-52:1.0.0.1"       the serial port, at 115200 baud
 *     "N"       "UX-53:1.0.0.1"       the serial port, at 115200 baud
 *     KWAN      "UX-520367:1.0.0.1"   NORBELRFID.dll in the application's directory
 *     PZDRFID   "UX-530367:1.0.0.1"   PZDRFID.dll in the application's directory
 *
 * Call rfSetProtocol and rfConnection first. Unless it says otherwise, a function gives 1 for
 * success and 0 for failure. It fails, without any input or output, when no module is attached,
 * when the attached kind is not one of those named for it, or when a pointer is null.
 *
 * Stop reading before you give another command: the reading thread would take its reply.
 *
 * Texts are ANSI. They belong to the library, and last until the same function is called again. */
#pragma once

#include <assert.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ==== Power and connection =================================================================== */

/* Posted to the top-level window "RfPowerDemon", whose program switches the module's supply. */
#define RF_MSG_POWERON 3030
#define RF_MSG_POWEROFF 3031

/* Whether the request was posted. Neither waits for the supply. */
int rfPowerON(void);
int rfPowerOFF(void);

/* Whether "rfpowerStatus" in HKEY_LOCAL_MACHINE\Ident is "ON". */
int rfIsPower(void);

/* Chooses the tags' air protocol: 1, 2, 4 (EPC Gen2; 3 means the same), 8, 16, 32 (any of those) or
 * 64 (the application speaks to a legacy reader itself). A legacy reader cannot be connected before
 * a code is chosen, and choosing one ends its reading. */
void rfSetProtocol(int code);

/* Connects to the module that HKEY_LOCAL_MACHINE\SOFTWARE\RFID remembers. Failing that, it probes
 * for each kind, which takes several seconds, and remembers the one that answers. Once connected it
 * gives 1 without asking the module.
 *
 * A KWAN module works only while the thread that connected it dispatches messages, and calls that
 * wait for it dispatch messages themselves. A PZDRFID module that was disconnected during a tag's
 * report cannot be connected again until that report has returned. */
int rfConnection(void);

/* Ends any reading and closes the module. The protocol code stays. */
void rfDisConnection(void);

int rfIsConnection(void);

/* Legacy, "M", "N": whether the serial port is open. */
int rfIsPort(void);

/* Legacy, but for code 64: the open port, which stays the library's; otherwise null. */
HANDLE rfGetPortHandle(void);

/* ==== Identity and status ==================================================================== */

/* Room for the longest firmware or chip version and its terminator. */
#define RF_VERSION_SIZE 256

/* "Rev 3.09". */
const char* rfGetApiVersion(void);

/* The module text of the attached kind; empty with none. */
const char* rfGetModuleVersion(void);

/* Null if the module does not answer. `buffer` may be null; if not, it has RF_VERSION_SIZE bytes
 * and gets a copy, which is empty on failure. */
const char* rfGetFirmwareVersion(char* buffer);

/* Legacy. Null on failure. */
const char* rfGetChipVersion(void);

/* Legacy: whole degrees, or -1. */
int rfGetTemperature(void);

/* A legacy reader fills all but `registers`, from the numbered bytes of its status reply, as far as
 * that reply goes. "M" fills `region`, `version` and `registers`. The others fill `power_level` and
 * `version`, and "N" clears the rest. Any field that is not filled keeps what it held. */
typedef struct ReaderStatusRecord {
  int state;          /* Byte 0, if that is 0 or 1. */
  const char* region; /* Such as "910~914 Korea". For "M", the band and how it is used. */
  int state_flags[3]; /* Bits 6, 5 and 4 of byte 1. */
  BYTE status_byte_3; /* The reader's own values are passed on as they come. */
  int status_byte_4;
  BYTE settings[10]; /* Bytes 5, 6, 9 to 14, 17 and 18. */
  BYTE power_level;  /* PZDRFID: the low byte of the antenna power, in tenths of a dBm. */
  BYTE write_power_level;
  int option_flags[4];    /* Bits 7, 5, 4 and 0 of byte 19. */
  char version[50];       /* The firmware version, cut to fit. */
  char registers[33][50]; /* One text for each setting, such as "RF Attenuator:12". */
} ReaderStatusRecord;

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(ReaderStatusRecord) == 1756 && offsetof(ReaderStatusRecord, region) == 4 &&
                  offsetof(ReaderStatusRecord, status_byte_3) == 20 &&
                  offsetof(ReaderStatusRecord, settings) == 28 &&
                  offsetof(ReaderStatusRecord, power_level) == 38 &&
                  offsetof(ReaderStatusRecord, option_flags) == 40 &&
                  offsetof(ReaderStatusRecord, version) == 56 &&
                  offsetof(ReaderStatusRecord, registers) == 106,
              "Applications read this record by its offsets.");
#endif

/* "N" refuses under the codes 1, 2, 8, 16 and 32. */
int rfGetReaderStatus(ReaderStatusRecord* record);

/* ==== Radio settings ========================================================================= */

/* The level is an attenuation from 0, the strongest, to 30; only its low byte counts. "M" takes it
 * under the codes 2 and 4 only. KWAN also takes 40 and 60, for 1 and 3 dB above full power, and
 * PZDRFID takes 31 for 30. */
int rfSetPowerLevel(int level);

/* -1 for a legacy reader, and for "N" under the codes 1, 2, 8, 16 and 32. When the module does not
 * answer, "M" and "N" give the last level that it told, KWAN -100 and PZDRFID -1. */
int rfGetPowerLevel(void);

/* ---- Legacy reader. Only the low byte of a value is sent. ---- */

int rfSetPower(int on);
int rfSoftReset(int unused);
void rfFrequencyHopping(void);
void rfFrequencyFix(void);
void rfFrequencyChg(void);
void rfFrequencyChgIndex(int index);
int rfSetWritePowerLevel(int level);  /* Not under code 32. */
int rfSetPortalIDsFilter(int filter); /* Not under the codes 32 and 64. */
int rfSetSensitivity(int value);      /* Not under the codes 32 and 64. */

/* Not under code 64. Under code 32 `protocol` says whose sensitivity is set: 1, 2, 4, 8 or 16. */
int rfSetMultiSensitivity(int value, int protocol);

/* Not under code 64. */
int rfEnableClass1ChipChoice(int value);
int rfEnableOutputDelay(int value);
int rfEnablePulseShapingControl(int value);

/* ---- KWAN ---- */

/* In MHz. Mode 0 stays on `start`; any other hops among at most 50 channels. */
int rfCfgSetFrequency(double start, double end, double step, int mode);
int rfCfgSetGen2QValue(int q);
int rfCfgGetGen2QValue(void);  /* -1 on failure. */
void rfCfgModulation(int on);  /* Starts or ends the module's inventory. */
int rfCfgNoModulation(int on); /* Switches a plain carrier. */

/* Writes `value` to the module's register 0x705, and 0 to 0x707. */
int rfWriteReaderRegister(int value);

/* ---- PZDRFID ---- */

int rfCfgSetRegion(int region);
int rfCfgGetRegion(void);              /* 0 on failure; -1 with another kind. */
int rfCfgGetRegionChCount(int region); /* Also sets that region. -1 with another kind. */
void rfCfgSetDwellTime(int milliseconds);
int rfCfgGetDwellTime(void); /* -1 on failure. */

/* These three give the host library's status, in which 0 is success, and 0 with another kind. */
int rfCfgSetContinueMode(int on);
int rfCfgCarrierWave(int on);

/* Sets the region and, unless `keep_channels` is set, confines the radio to that one channel. */
int rfCfgSetChannel(int region, int channel, int keep_channels);

/* ==== Reading tags ===========================================================================
 *
 * Each tag is reported to a callback, on the library's reading thread (KWAN: on the thread that
 * connected), or by RF_MSG_NEWTAG. Either may stop, start, choose a protocol or disconnect. A
 * window procedure may also unload the library, unless the module is a KWAN; a callback never may.
 *
 * "M" and "N" keep both the last callback and the last window that they were given, and KWAN keeps
 * the window. Starting while a reading runs replaces that reading. */

/* `id` lasts for the call. A legacy reader's has 8 or 12 bytes, or none for a reply without an ID,
 * and the tag's protocol code follows it. A Gen2 tag's on the other kinds is its PC word and EPC,
 * 14 or 18 bytes; tags with an EPC of another length are not reported. */
typedef void (*TagCallback)(const BYTE* id, int length);

/* Sent, not posted, without parameters. Call rfTagIDMessageReturn while you handle it. */
#define RF_MSG_NEWTAG (WM_USER + 10)

/* `parameter` goes to a legacy reader as it is; for KWAN and PZDRFID it is the pause between two
 * inventories, in milliseconds. "M" and "N" refuse the codes 8 and 16. PZDRFID switches the
 * duplicate check on.
 *
 * A legacy reader starts under every code but 64, yet gives 1 only under code 1. */
int rfReadPortalID(TagCallback callback, int parameter);

/* The same for a window. Not PZDRFID, and "M" only under the codes 2, 4 and 32. KWAN keeps the
 * pause and the mask of the last reading. */
int rfReadPortalIDHWND(HWND window, int parameter);

/* KWAN, PZDRFID: drops IDs that do not begin with the mask, of 1 to 64 bytes. An ID that is shorter
 * than the mask passes, and so do all with a mask of another length. */
int rfSelectReadPortalID(TagCallback callback, const BYTE* mask, int mask_length, int parameter);

/* Legacy, but for code 64: reads each protocol of `protocols`, a sum of 1, 2, 4, 8 and 16, in turn.
 */
int rfReadMultiPortalID(TagCallback callback, int protocols, int unused);
int rfReadMultiPortalIDHWND(HWND window, int protocols, int unused);

/* A legacy reader is not waited for, so a report that is on its way may still arrive. "M" refuses
 * under the codes 1, 8 and 16: only rfDisConnection ends its reading then. */
int rfStopPortalID(void);

/* Legacy: sends the reader its stop command. "N": as rfStopPortalID. */
int rfStop(void);

/* Room for what rfTagIDMessageReturn copies. */
#define RF_TAG_SLOT_SIZE 256

/* Copies the tag of the last RF_MSG_NEWTAG.
 *     legacy   13 bytes: the ID, padded with zeros to 12, and the tag's protocol code
 *     "N"      13 bytes: the ID, padded with zeros. A longer ID, and so that of any Gen2 tag,
 *              brings no message at all: use a callback.
 *     others   a length byte and the ID */
void rfTagIDMessageReturn(BYTE* buffer);

/* While the check is on, a reading reports each ID once. It is off after connecting. */
void rfSetDuplicationCheck(int on);
int rfGetDuplicationCheck(void);

/* Legacy, code 1: reports each tag's ID followed by the first three bytes of its user data. */
int rfReadUserDataThread(TagCallback callback);
int rfStopUserDataThread(void);

/* ==== Tag memory, passwords, lock and kill ===================================================
 *
 * These act on the one tag in the field. The banks are 0 passwords, 1 EPC, 2 TID and 3 user, and
 * addresses count 16-bit words. An odd last byte is written with a zero after it.
 *
 * "M" reaches the first 128 words of a bank, "N" 256, and a legacy reader 256 bytes; a transfer
 * that would go beyond is refused whole. "M" and "N" refuse under the codes 1, 2, 8, 16 and 32,
 * except in the three ...TagMemory functions; "M" reaches ID and user data under 2 and 4 only. */

/* Legacy: `record` is the ID, of 12 bytes if `long_id` is set and the code is not 2, or else of 8.
 *
 * Others: `record` is a start byte, a length byte and the ID. For "N" and KWAN the start is 0 for
 * the PC word or 1 for the EPC, and for "M" it is the word address. PZDRFID always starts at the
 * EPC. Under code 2, "M" always takes 6 bytes. */
int rfWriteID(const BYTE* record, int long_id);

/* Legacy, but for code 32: `record` gets the ID, and `long_id`, if not null, 1 for 12 bytes or 0
 * for 8.
 *
 * Others: `record` holds the start and length bytes, and gets a length byte and the ID. KWAN and
 * PZDRFID always read the EPC and check its CRC, so the length must be the tag's; KWAN rounds it up
 * to an even number. Under code 2, "M" always gives 8 bytes. */
int rfReadID(BYTE* record, int* long_id);

/* Legacy, under the codes 1, 4 (up to 24 bytes) and 16 (up to 12): `record` is the data.
 *
 * Others: `record` is a word address in one byte, then `length` bytes, at most 512. PZDRFID ignores
 * the address, starts at word 0 and reads at most 500. Reading replaces the address by the length,
 * but for "M" under code 4. */
int rfWriteUserData(const BYTE* record, int length);
int rfReadUserData(BYTE* record, int length);

/* Not legacy. `length` counts bytes: at most 560 for "N" and KWAN. PZDRFID reads at most 500, and
 * leaves out an odd last byte. */
int rfWriteTagMemory(int bank, int word_address, int length, const BYTE* data);
int rfReadTagMemory(int bank, int word_address, int length, BYTE* buffer);

/* KWAN, PZDRFID: fills `buffer` from the PC word on, and gives 1 if it begins with `prefix`. */
int rfSelectEpcRead(const BYTE* prefix, int prefix_length, BYTE* buffer, int buffer_length);

/* A password, in the order in which the tag stores it.
 *
 * KWAN keeps that order in rfWriteAccessCode, rfWriteKillCode and rfLockTagMemory, but presents the
 * four bytes to the tag REVERSED in rfLockID, rfUnLockID, rfLockUserData, rfUnLockUserData and
 * rfKillTag. rfKillTag also reverses the access password that it reads from the tag. */
typedef struct TagAccessRecord {
  BYTE password[4];
} TagAccessRecord;

/* The most that a legacy reader's rfReadTIDCode writes. */
#define RF_LEGACY_TID_SIZE 24

/* Fill four bytes and give 4, or -1 on failure; legacy under code 4 only. PZDRFID gives 1 or 0
 * instead, as KWAN does for the TID. A legacy reader gives the TID that the reader sent, cut to
 * RF_LEGACY_TID_SIZE bytes, and its length. */
int rfReadAccessCode(BYTE* password);
int rfReadKillCode(BYTE* password);
int rfReadTIDCode(BYTE* tid);

/* These seven are served by a legacy reader under code 4, and rfLockID also under code 8. */
int rfWriteAccessCode(const TagAccessRecord* new_password);
int rfWriteKillCode(const TagAccessRecord* new_password);
int rfLockID(const TagAccessRecord* access_password);
int rfUnLockID(const TagAccessRecord* access_password);
int rfLockUserData(const TagAccessRecord* access_password);
int rfUnLockUserData(const TagAccessRecord* access_password);
int rfKillTag(const TagAccessRecord* kill_password);

/* Not legacy. For each area an action (0 none, 1 lock, 2 unlock) and whether it is permanent (0
 * unchanged, 1 permanent, 2 not). PZDRFID also takes the action 3, a permanent lock, refuses any
 * other, and never unlocks permanently. */
int rfLockTagMemory(int kill_action, int kill_permanent, int access_action, int access_permanent,
                    int epc_action, int epc_permanent, int tid_action, int tid_permanent,
                    int user_action, int user_permanent, const TagAccessRecord* access_password);

/* ---- Legacy reader only. Addresses count bytes. ---- */

/* Codes 1 and 2. The data is padded with zeros to a multiple of 8 bytes. */
int rfWriteData(int address, const BYTE* data, int length);

/* Code 1: the user data of the tag with that ID. */
int rfReadData(const BYTE* id, int long_id, BYTE* buffer, int length);

/* Code 1. The reader gets `value` only. */
int rfLockByte(int unused_address, int value);
int rfLockBlock(int unused_block, int value);

/* Code 4. `data` has 8 bytes and `access_password` 4. */
int rfWriteUserMemory(const BYTE* data, int block);
int rfLockMemoryBank(int bank, const BYTE* access_password);
int rfUnLockMemoryBank(int bank, int value); /* No reader can: it always gives 0. */

/* Code 64. An inventory frame starts a reading, which hands each whole reply frame to `callback`;
 * the check value is put into the last two of `bytes`. While that runs, only bytes that begin with
 * 0 are taken, and stop it. At other times any other bytes are written as they are. */
int rfAppToReader(BYTE* bytes, int length, TagCallback callback);

/* Code 64. `length` holds the room in `buffer`, and gets the number of bytes that came. */
int rfReaderToApp(BYTE* buffer, int* length);

#ifdef __cplusplus
}

/* Code 2. These two have C++ linkage, so C cannot call them. rfReadNBlockData writes at most 8
 * bytes for each block asked for, and puts the number written into `length`. */
int rfReadNBlockData(BYTE first_block, int block_count, BYTE* buffer, BYTE* length);
int rfReadAddressUserData(BYTE address, BYTE* buffer, int length);
#endif
