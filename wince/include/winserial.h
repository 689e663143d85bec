/* Serial ports. They are opened, read and written with the file calls of <winbase.h>. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define NOPARITY 0
#define ODDPARITY 1
#define EVENPARITY 2

#define ONESTOPBIT 0
#define TWOSTOPBITS 2

#define DTR_CONTROL_DISABLE 0
#define DTR_CONTROL_ENABLE 1
#define RTS_CONTROL_DISABLE 0
#define RTS_CONTROL_ENABLE 1

typedef struct DCB {
  DWORD DCBlength;
  DWORD BaudRate;
  DWORD fBinary : 1;
  DWORD fParity : 1;
  DWORD fOutxCtsFlow : 1;
  DWORD fOutxDsrFlow : 1;
  DWORD fDtrControl : 2;
  DWORD fDsrSensitivity : 1;
  DWORD fTXContinueOnXoff : 1;
  DWORD fOutX : 1;
  DWORD fInX : 1;
  DWORD fErrorChar : 1;
  DWORD fNull : 1;
  DWORD fRtsControl : 2;
  DWORD fAbortOnError : 1;
  DWORD fDummy2 : 17;
  WORD wReserved;
  WORD XonLim;
  WORD XoffLim;
  BYTE ByteSize;
  BYTE Parity;
  BYTE StopBits;
  char XonChar;
  char XoffChar;
  char ErrorChar;
  char EofChar;
  char EvtChar;
  WORD wReserved1;
} DCB;

/* A read ends when it has all its bytes, when the line has been quiet for the interval since the
 * last one, or when multiplier x size + constant have passed; a 0 switches that limit off. With an
 * interval of MAXDWORD there are two special forms:
 *   multiplier and constant 0: the read returns at once with what has arrived;
 *   multiplier MAXDWORD and a constant above 0 and below MAXDWORD: it returns as soon as there
 *                              is a byte, or after the constant.
 * A read or write that runs out of time succeeds, with a short count. */
typedef struct COMMTIMEOUTS {
  DWORD ReadIntervalTimeout;
  DWORD ReadTotalTimeoutMultiplier;
  DWORD ReadTotalTimeoutConstant;
  DWORD WriteTotalTimeoutMultiplier;
  DWORD WriteTotalTimeoutConstant;
} COMMTIMEOUTS;

/* Only the queues are counted: no flow control holds a transfer here, so the flags read 0. */
typedef struct COMSTAT {
  DWORD fCtsHold : 1;
  DWORD fDsrHold : 1;
  DWORD fRlsdHold : 1;
  DWORD fXoffHold : 1;
  DWORD fXoffSent : 1;
  DWORD fEof : 1;
  DWORD fTxim : 1;
  DWORD fReserved : 25;
  DWORD cbInQue;
  DWORD cbOutQue;
} COMSTAT;

#define EV_RXCHAR 0x1u

#define PURGE_TXABORT 0x1u
#define PURGE_RXABORT 0x2u
#define PURGE_TXCLEAR 0x4u
#define PURGE_RXCLEAR 0x8u

#define CE_RXOVER 0x1u
#define CE_FRAME 0x8u

BOOL WINAPI GetCommState(HANDLE port, DCB* state);
BOOL WINAPI SetCommState(HANDLE port, DCB* state);
BOOL WINAPI SetCommTimeouts(HANDLE port, COMMTIMEOUTS* timeouts);

/* The sizes are only advice: the receive queue always holds 1 MiB. */
BOOL WINAPI SetupComm(HANDLE port, DWORD receive_size, DWORD transmit_size);

/* Also forgets earlier events, and makes a waiting WaitCommEvent return with none. */
BOOL WINAPI SetCommMask(HANDLE port, DWORD events);

/* Gives the events of the mask that occurred since the last call, waiting until there is one.
 * Fails when the mask is empty, the port is closed or its device is gone. */
BOOL WINAPI WaitCommEvent(HANDLE port, LPDWORD events, LPOVERLAPPED);

BOOL WINAPI PurgeComm(HANDLE port, DWORD actions);
BOOL WINAPI ClearCommError(HANDLE port, LPDWORD errors, COMSTAT* status);

#ifdef __cplusplus
}
#endif
