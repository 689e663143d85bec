/* Message queues, through which the system hands records to a program. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MSGQUEUE_NOPRECOMMIT 0x1u

typedef struct MSGQUEUEOPTIONS {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwMaxMessages; /* 0 for no limit. */
  DWORD cbMaxMessage;
  BOOL bReadAccess;
} MSGQUEUEOPTIONS, *LPMSGQUEUEOPTIONS, *PMSGQUEUEOPTIONS;

/* Only the system writes to a queue here: `name` must be null, and the access must be for reading.
 * The handle is signalled while the queue holds a message. */
HANDLE WINAPI CreateMsgQueue(LPCWSTR name, LPMSGQUEUEOPTIONS options);
BOOL WINAPI CloseMsgQueue(HANDLE queue);

/* Fails with ERROR_TIMEOUT if no message comes in time. One that does not fit stays in the queue.
 */
BOOL WINAPI ReadMsgQueue(HANDLE queue, LPVOID buffer, DWORD size, LPDWORD size_read,
                         DWORD milliseconds, LPDWORD flags);

#ifdef __cplusplus
}
#endif
