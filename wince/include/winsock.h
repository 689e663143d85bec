/* Starting and ending the use of the socket layer. There are no sockets: no library opens one. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOCKET_ERROR (-1)
#define WSAEFAULT 10014
#define WSASYSNOTREADY 10091
#define WSANOTINITIALISED 10093

/* Only the versions, at the system's offsets: there are no sockets to describe. A version has its
 * major number in the low byte. */
typedef struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
} WSADATA;

/* Gives 0 or the error. Each successful call needs one of WSACleanup. */
int WINAPI WSAStartup(WORD version, WSADATA* data);

/* Gives 0 or SOCKET_ERROR. */
int WINAPI WSACleanup(void);

#ifdef __cplusplus
}
#endif
