/* Notifications from the power manager. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PBT_TRANSITION 0x1u
#define PBT_RESUME 0x2u

typedef struct POWER_BROADCAST {
  DWORD Message; /* A PBT_ bit. */
  DWORD Flags;
  DWORD Length;
  WCHAR SystemPowerState[1];
} POWER_BROADCAST, *PPOWER_BROADCAST;

/* Has the broadcasts of those kinds written to a message queue, until the request is stopped. */
HANDLE WINAPI RequestPowerNotifications(HANDLE queue, DWORD kinds);
DWORD WINAPI StopPowerNotifications(HANDLE request);

#ifdef __cplusplus
}
#endif
