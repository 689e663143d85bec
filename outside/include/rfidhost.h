/* What the two UHF host libraries, uhfrfid and PZDRFID, have in common.
 *
 * A record that begins with `length` is passed with its own size there. Arguments that are left
 * unnamed are always 0. common/host_packets.h decodes the packets. */
#pragma once

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0 is success. The numbers of the errors differ between the libraries. */
typedef int32_t RfidStatus;
#define RFID_OK 0

/* An open radio; never 0. */
typedef uint32_t RfidHandle;

/* ---- The library and its radios ---- */

typedef struct RfidVersion {
  uint32_t major;
  uint32_t minor;
  uint32_t patch;
} RfidVersion;

typedef struct RfidRadioInfo {
  uint32_t length;
  uint32_t cookie;
} RfidRadioInfo;

/* The head of a block of `total_length` bytes, in which `radios` and all that it points to lie. */
typedef struct RfidRadioList {
  uint32_t length;
  uint32_t total_length;
  uint32_t radio_count;
  RfidRadioInfo** radios;
} RfidRadioList;

RfidStatus RFID_Startup(RfidVersion* library_version, uint32_t);

/* Also closes the radios. */
RfidStatus RFID_Shutdown(void);

/* If the block is too small, the status says so and `total_length` becomes the size it needs. */
RfidStatus RFID_RetrieveAttachedRadiosList(RfidRadioList* list, uint32_t);

RfidStatus RFID_RadioOpen(uint32_t cookie, RfidHandle* radio, uint32_t);

#define RFID_ALL_RESPONSES 0xFFFFFFFFu
RfidStatus RFID_RadioSetResponseDataMode(RfidHandle radio, uint32_t responses, uint32_t mode);

RfidStatus RFID_RadioSetPowerState(RfidHandle radio, uint32_t state);

/* In the continuous mode an operation outlasts the dwell time and cycles of the antenna port. */
#define RFID_MODE_CONTINUOUS 0u
#define RFID_MODE_LIMITED 1u
RfidStatus RFID_RadioSetOperationMode(RfidHandle radio, uint32_t mode);

RfidStatus RFID_MacGetVersion(RfidHandle radio, RfidVersion* version);
RfidStatus RFID_MacClearError(RfidHandle radio);

/* ---- Antenna ports ---- */

typedef struct RfidPortConfiguration {
  uint32_t length;
  uint32_t power;      /* In tenths of a dBm. */
  uint32_t dwell_time; /* In milliseconds; 0 is no limit. */
  uint32_t inventory_cycles;
  uint32_t others[3]; /* To be written back as they were read. */
} RfidPortConfiguration;

RfidStatus RFID_AntennaPortGetConfiguration(RfidHandle radio, uint32_t port,
                                            RfidPortConfiguration* configuration);
RfidStatus RFID_AntennaPortSetConfiguration(RfidHandle radio, uint32_t port,
                                            const RfidPortConfiguration* configuration);

/* ---- Singulation ---- */

#define RFID_FIXED_Q 0u
#define RFID_DYNAMIC_Q 3u

typedef struct RfidFixedQ {
  uint32_t length;
  uint32_t q;
  uint32_t others[3];
} RfidFixedQ;

typedef struct RfidDynamicQ {
  uint32_t length;
  uint32_t start_q;
  uint32_t minimum_q;
  uint32_t maximum_q;
  uint32_t retry_count;
  uint32_t toggle_target;
  uint32_t threshold_multiplier;
} RfidDynamicQ;

RfidStatus RFID_18K6CSetCurrentSingulationAlgorithm(RfidHandle radio, uint32_t algorithm);

/* ---- Tag operations ----
 *
 * Each runs to its end on the calling thread, and meanwhile hands what the radio reports to the
 * callback. `select` is not 0 to have the select criteria sent first. */

/* The buffer holds whole packets and lasts for the call. A result other than 0 asks for the
 * operation to end early; some packets may still follow. */
typedef int32_t (*RfidPacketCallback)(RfidHandle radio, uint32_t size, const uint8_t* buffer,
                                      void* context);

typedef struct RfidCommonParameters {
  uint32_t tag_stop_count; /* The operation ends after that many tags; 0 is no limit. */
  RfidPacketCallback callback;
  void* context;
  int32_t* callback_code; /* Always null. */
} RfidCommonParameters;

typedef struct RfidInventory {
  uint32_t length;
  RfidCommonParameters common;
} RfidInventory;

typedef struct RfidRead {
  uint32_t length;
  RfidCommonParameters common;
  uint32_t bank;
  uint16_t word_offset;
  uint16_t word_count;
  uint32_t access_password;
} RfidRead;

typedef struct RfidSequentialWords {
  uint32_t length;
  uint32_t bank;
  uint16_t word_count;
  uint16_t word_offset;
  const uint16_t* words;
} RfidSequentialWords;

#define RFID_WRITE_SEQUENTIAL 0u

typedef struct RfidWrite {
  uint32_t length;
  RfidCommonParameters common;
  uint32_t write_type;
  RfidSequentialWords sequential;
  uint32_t reserved;
  uint32_t verify;
  uint32_t verify_retry_count;
  uint32_t access_password;
} RfidWrite;

#define RFID_UNLOCKED 0u
#define RFID_PERMANENTLY_UNLOCKED 1u
#define RFID_LOCKED 2u
#define RFID_PERMANENTLY_LOCKED 3u
#define RFID_LOCK_UNCHANGED 4u

typedef struct RfidLock {
  uint32_t length;
  RfidCommonParameters common;
  uint32_t permissions[5]; /* Kill password, access password, EPC, TID, User. */
  uint32_t access_password;
} RfidLock;

typedef struct RfidKill {
  uint32_t length;
  RfidCommonParameters common;
  uint32_t access_password;
  uint32_t kill_password;
} RfidKill;

RfidStatus RFID_18K6CTagInventory(RfidHandle radio, const RfidInventory* record, uint32_t select);
RfidStatus RFID_18K6CTagRead(RfidHandle radio, const RfidRead* record, uint32_t select);
RfidStatus RFID_18K6CTagWrite(RfidHandle radio, const RfidWrite* record, uint32_t select);
RfidStatus RFID_18K6CTagLock(RfidHandle radio, const RfidLock* record, uint32_t select);
RfidStatus RFID_18K6CTagKill(RfidHandle radio, const RfidKill* record, uint32_t select);

#if UINTPTR_MAX == UINT32_MAX
static_assert(sizeof(RfidRadioList) == 16 && sizeof(RfidPortConfiguration) == 28, "layout");
static_assert(sizeof(RfidFixedQ) == 20 && sizeof(RfidDynamicQ) == 28, "layout");
static_assert(sizeof(RfidInventory) == 20 && offsetof(RfidInventory, common.context) == 12,
              "layout");
static_assert(sizeof(RfidRead) == 32 && offsetof(RfidRead, word_count) == 26, "layout");
static_assert(sizeof(RfidWrite) == 56 && sizeof(RfidSequentialWords) == 16 &&
                  offsetof(RfidWrite, sequential.word_count) == 32 &&
                  offsetof(RfidWrite, verify) == 44,
              "layout");
static_assert(sizeof(RfidLock) == 44 && offsetof(RfidLock, access_password) == 40, "layout");
static_assert(sizeof(RfidKill) == 28 && offsetof(RfidKill, kill_password) == 24, "layout");
#endif

#ifdef __cplusplus
}
#endif
