/* RFBRIDGE: a few calls of rfgate in a form that a managed application can use, which can neither
 * give a callback nor read a record with pointers. Connecting and stopping are done through rfgate.
 *
 * A function that takes a buffer gives that buffer back, and does nothing if it is null. */
#pragma once

#include <ov410/rfgate.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Starts rfReadPortalID, and sends RF_MSG_NEWTAG to `window` for every tag, whatever the kind of
 * module and the length of the ID. It gives 1 even if nothing could be started.
 *
 * rfgate then calls into this library, so from now on the bridge stays loaded until the process
 * ends, and unloading it, even while the window handles RF_MSG_NEWTAG, leaves rfgate's reading as
 * it is. End that reading through rfgate. */
int rfBridgeReadPortalID(HWND window, int parameter);

/* Copies the last tag, a length byte and the ID, into a buffer of RF_TAG_SLOT_SIZE bytes. Call it
 * while you handle RF_MSG_NEWTAG. */
BYTE* MessageReturn(BYTE* buffer);

/* These copy the text WITHOUT a terminator, and nothing if there is none: pass a cleared buffer of
 * RF_VERSION_SIZE bytes. */
char* rfBridgeGetFirmwareVersion(char* buffer);
char* rfBridgeGetChipVersion(char* buffer);
char* rfBridgeGetApiVersion(char* buffer);

/* The fields of a ReaderStatusRecord, a byte each:
 *
 *     0      state is 1         5   status_byte_3         17      power_level
 *     1      0                  6   status_byte_4 is 1    18      write_power_level
 *     2..4   state_flags        7..16   settings          19..22  option_flags */
#define RF_BRIDGE_STATUS_SIZE 23

/* Fills that many bytes, with zeros if the query fails, and adds two lines to "debug.txt". */
BYTE* rfBridgeGetReaderStatus(BYTE* packet);

/* As rfSetPowerLevel and rfSetSensitivity. */
int rfBridgeSetRFPowerLevel(int level);
int rfBridgeSetSensitivity(int value);

#ifdef __cplusplus
}
#endif
