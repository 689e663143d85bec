/* uhfrfid, the host library of the terminal's UHF radio module: what it has beyond rfidhost.h. */
#pragma once

#include <rfidhost.h>

#ifdef __cplusplus
extern "C" {
#endif

#define UHFRFID_LIST_TOO_SMALL (-9998)

/* ---- The radio ---- */

RfidStatus RFID_RadioGetPowerState(RfidHandle radio, uint32_t* state);

/* Asks the tag operation that runs on another thread to end, and does not wait for that. */
RfidStatus RFID_RadioTerminateOperation(RfidHandle radio, uint32_t);

#define RFID_PORT_ENABLED 1u

typedef struct RfidPortStatus {
  uint32_t length;
  uint32_t state;
  uint32_t reserved;
} RfidPortStatus;

RfidStatus RFID_AntennaPortGetStatus(RfidHandle radio, uint32_t port, RfidPortStatus* status);

/* ---- Which tags take part ---- */

#define RFID_TARGET_SELECTED_FLAG 4u
#define RFID_ACTION_ASSERT_IF_MATCHING 0u

typedef struct RfidSelectCriterion {
  uint32_t bank;
  uint32_t bit_offset;
  uint32_t bit_count; /* At most 255. */
  uint8_t mask[32];
  uint32_t target;
  uint32_t action;
  uint32_t truncate;
} RfidSelectCriterion;

typedef struct RfidSelectCriteria {
  uint32_t count;
  const RfidSelectCriterion* criteria;
} RfidSelectCriteria;

RfidStatus RFID_18K6CSetSelectCriteria(RfidHandle radio, const RfidSelectCriteria* list, uint32_t);

#define RFID_ALL_TAGS 0u
#define RFID_SELECTED_TAGS 3u

typedef struct RfidTagGroup {
  uint32_t selection;
  uint32_t session;
  uint32_t target;
} RfidTagGroup;

RfidStatus RFID_18K6CGetQueryTagGroup(RfidHandle radio, RfidTagGroup* group);
RfidStatus RFID_18K6CSetQueryTagGroup(RfidHandle radio, const RfidTagGroup* group);

/* `parameters` is an RfidFixedQ or an RfidDynamicQ, as the algorithm asks. */
RfidStatus RFID_18K6CGetSingulationAlgorithmParameters(RfidHandle radio, uint32_t algorithm,
                                                       void* parameters);
RfidStatus RFID_18K6CSetSingulationAlgorithmParameters(RfidHandle radio, uint32_t algorithm,
                                                       const void* parameters);

/* ---- Commands of particular tag chips ----
 *
 * These are tag operations. What their values mean is the chips' affair. */

typedef struct RfidChipQuery {
  uint32_t length;
  RfidCommonParameters common;
  uint32_t access_password;
} RfidChipQuery;

typedef struct RfidChipSetting {
  uint32_t length;
  RfidCommonParameters common;
  uint32_t setting;
  uint32_t access_password;
} RfidChipSetting;

typedef struct RfidBlockLock {
  uint32_t length;
  RfidCommonParameters common;
  uint32_t lock_word;
  uint32_t first_value;
  uint32_t second_value;
} RfidBlockLock;

typedef struct RfidMultipleWrite {
  uint32_t length;
  RfidCommonParameters common;
  uint32_t write_type;
  uint32_t bank;
  uint16_t word_count;
  uint16_t word_offset;
  const uint16_t* words;
  uint32_t verify;
  uint32_t verify_retry_count;
  uint32_t access_password;
} RfidMultipleWrite;

/* One record for all Iflex commands; a field that a command does not use is 0. */
typedef struct RfidIflex {
  uint32_t length;
  RfidCommonParameters common;
  uint32_t setting;
  const uint16_t* words;
  uint32_t word_offset;
  uint32_t word_count;
  uint32_t bank;
  uint32_t block;
  uint32_t first_value;
  uint32_t last_value;
} RfidIflex;

RfidStatus RFID_ChangeEAS_Ucode(RfidHandle, const RfidChipSetting*, uint32_t select);
RfidStatus RFID_ReadProtect_Ucode(RfidHandle, const RfidChipSetting*, uint32_t select);
RfidStatus RFID_EAS_Alarm_Ucode(RfidHandle, const RfidCommonParameters*, uint32_t select);

RfidStatus RFID_ReadLock_Secure(RfidHandle, const RfidChipSetting*, uint32_t select);
RfidStatus RFID_BlockLock_Secure(RfidHandle, const RfidBlockLock*, uint32_t select);
RfidStatus RFID_BlockReadLock_Secure(RfidHandle, const RfidBlockLock*, uint32_t select);
RfidStatus RFID_WriteMultiple_Secure(RfidHandle, const RfidMultipleWrite*, uint32_t select);
RfidStatus RFID_GetSysInfo_Secure(RfidHandle, const RfidChipQuery*, uint32_t select);
RfidStatus RFID_SetAttenuate_Secure(RfidHandle, const RfidChipSetting*, uint32_t select);

RfidStatus RFID_MBLock_Iflex(RfidHandle, const RfidIflex*, uint32_t select);
RfidStatus RFID_BPRead_Iflex(RfidHandle, const RfidIflex*, uint32_t select);
RfidStatus RFID_BPWrite_Iflex(RfidHandle, const RfidIflex*, uint32_t select);
RfidStatus RFID_LBRead_Iflex(RfidHandle, const RfidIflex*, uint32_t select);
RfidStatus RFID_LBWrite_Iflex(RfidHandle, const RfidIflex*, uint32_t select);
RfidStatus RFID_Refresh_Iflex(RfidHandle, const RfidIflex*, uint32_t select);

/* ---- The profile: regions, channels and power ----
 *
 * Those that give an int give 0 for failure. Channels count from 1. */

#define PROFILE_VERSION_CAPACITY 64

int profileInitProfile(RfidHandle radio);
int profileGetVersion(char text[PROFILE_VERSION_CAPACITY]);
int profileGetRegionCapability(RfidHandle radio, uint32_t* band_bits);
int profileGetTxLimitLevel(RfidHandle radio, uint16_t* power);
int profileGetRssiReference(RfidHandle radio, int32_t* reference);

uint32_t profileGetRegionId(RfidHandle radio, uint32_t band);
int profileSetRegion(RfidHandle radio, uint32_t region);
uint32_t profileGetRegionMaxPwr(uint32_t region);

/* The number of the region's channels. */
uint32_t profileGetBandChans(uint32_t region);
int profileGetBandChannelState(RfidHandle radio, uint32_t region, uint32_t channel, int* on);
int profileChangeBandChannelState(RfidHandle radio, uint32_t region, uint32_t channel, int on);

/* Channel 0 hops over the band. */
int profileSelectBandFrequencies(RfidHandle radio, uint32_t region, uint32_t channel);

int profileSetTxCycle(RfidHandle radio, uint32_t region, uint32_t on_time, uint32_t off_time);
int profileSetAirSpeed(RfidHandle radio, uint32_t region, uint32_t speed);

/* The strength of a tag's signal, in tenths of a dBm, from the readings of its packet. */
int32_t profileRSSI2Power(RfidHandle radio, uint16_t narrow_band, uint16_t wide_band);

#if UINTPTR_MAX == UINT32_MAX
static_assert(sizeof(RfidPortStatus) == 12 && sizeof(RfidCommonParameters) == 16, "layout");
static_assert(sizeof(RfidChipQuery) == 24 && sizeof(RfidChipSetting) == 28, "layout");
static_assert(sizeof(RfidBlockLock) == 32, "layout");
static_assert(sizeof(RfidMultipleWrite) == 48 && offsetof(RfidMultipleWrite, words) == 32,
              "layout");
static_assert(sizeof(RfidIflex) == 52 && offsetof(RfidIflex, block) == 40, "layout");
#endif

#ifdef __cplusplus
}
#endif
