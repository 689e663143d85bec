/* PZDRFID, the host library of one kind of reader module: what it has beyond rfidhost.h. It is
 * loaded by name, and finds its port in "RFIDcomm.cfg". */
#pragma once

#include <rfidhost.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PZDRFID_LIST_TOO_SMALL 2

/* The values of RFID_RadioSetPowerState. */
#define PZDRFID_POWER_FULL 0u
#define PZDRFID_POWER_STANDBY 1u

RfidStatus RFID_RadioClose(RfidHandle radio);

/* Both ask the tag operation that runs on another thread to end. */
RfidStatus RFID_RadioAbortOperation(RfidHandle radio, uint32_t);
RfidStatus RFID_RadioCancelOperation(RfidHandle radio, uint32_t);

RfidStatus RFID_RadioTurnCarrierWaveOn(RfidHandle radio);
RfidStatus RFID_RadioTurnCarrierWaveOff(RfidHandle radio);

RfidStatus RFID_MacSetRegion(RfidHandle radio, uint32_t region, void*);
RfidStatus RFID_MacGetRegion(RfidHandle radio, uint32_t* region, void*);

/* The first parameter chooses the channel that the other two are about. */
#define PZDRFID_CHANNEL_INDEX 0x0C01u
#define PZDRFID_CHANNEL_ENABLED 0x0C02u
#define PZDRFID_CHANNEL_FREQUENCY 0x0C03u
#define PZDRFID_CHANNEL_COUNT 50u

RfidStatus RFID_RadioSetConfigurationParameter(RfidHandle radio, uint16_t parameter,
                                               uint32_t value);
RfidStatus RFID_RadioGetConfigurationParameter(RfidHandle radio, uint16_t parameter,
                                               uint32_t* value);

/* The type of RFID_18K6CSetSingulationAlgorithmParameters, which has one more argument than its
 * namesake in uhfrfid.h and so cannot be declared beside it. */
typedef RfidStatus PzdrfidSetSingulationParameters(RfidHandle radio, uint32_t algorithm,
                                                   const RfidDynamicQ* parameters, uint32_t flags);

#ifdef __cplusplus
}
#endif
