/* hhpImgrSdk, the 2D imager's outside library: the calls that the kit makes, and what it relies on.
 * These declarations are the kit's own, and so are the names of the types and constants.
 *
 * Every call gives 0 on success. */
#pragma once

#include <stddef.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#define IMAGER_OK 0

/* ---- The connection ---- */

#define IMAGER_CONNECT_SERIAL 0

typedef struct ImagerConnectParams {
  DWORD size;
  DWORD baud_rate;
  DWORD data_bits;
  DWORD parity; /* 'N' for none. */
  DWORD stop_bits;
  DWORD reserved;
} ImagerConnectParams;

int hhpConnect(int type, const ImagerConnectParams* parameters);

/* The callback does not run once this has returned. */
int hhpDisconnect(void);

/* ---- Captures ---- */

#define IMAGER_MAX_TEXT 4096

typedef struct ImagerResultRecord {
  DWORD size;
  WCHAR text[IMAGER_MAX_TEXT + 1];
  WCHAR symbology_id;
  BYTE reserved[8];
} ImagerResultRecord;

#define IMAGER_EVENT_BARCODE 0u    /* A barcode waits to be fetched. */
#define IMAGER_EVENT_OTHER_DATA 2u /* So does something else, in a record of the size below. */
#define IMAGER_OTHER_DATA_SIZE 8200u

/* Called when a capture that was not waited for ends, on a thread of the SDK. Any other event than
 * those above means that it ended with nothing. Says whether a barcode was delivered. */
typedef BOOL (*ImagerCallback)(DWORD event);

/* The kit asks for no other notice than the callback: the first two arguments are null. */
int hhpSetAsyncMethods(HANDLE, HWND, ImagerCallback callback);

/* With `wait`, succeeds once the record holds a barcode, and fails after `milliseconds` without
 * one. Otherwise it starts a capture and returns at once. */
int hhpCaptureBarcode(ImagerResultRecord* record, DWORD milliseconds, BOOL wait);

/* For the callback: copies what `event` announced into a record whose size has been set. */
int hhpGetAsyncResult(DWORD* event, ImagerResultRecord* record);

/* Stops a running capture. */
int hhpCancelIo(void);

/* ---- Configuration ---- */

#define IMAGER_READ_CURRENT 1
#define IMAGER_ITEM_POWER 3
#define IMAGER_ITEM_ALL 10

#define IMAGER_CONFIG_SIZE 56u /* What `size` says, though the record is a word longer. */
#define IMAGER_FIELD_POWER_MODE 1u
#define IMAGER_POWER_SAVE 2u

typedef struct ImagerConfigRecord {
  DWORD size;
  DWORD field;
  DWORD value;
  DWORD reserved[12];
} ImagerConfigRecord;

int hhpReadConfigItem(int source, int item, ImagerConfigRecord* record);
int hhpWriteConfigItem(int item, const ImagerConfigRecord* record);
int hhpSetConfigItemToDefaults(int item);

#ifdef __cplusplus
}

static_assert(sizeof(ImagerConnectParams) == 24);
static_assert(sizeof(ImagerResultRecord) == 8208);
static_assert(offsetof(ImagerResultRecord, text) == 4);
static_assert(offsetof(ImagerResultRecord, symbology_id) == 8198);
static_assert(sizeof(ImagerConfigRecord) == 60);
#endif
