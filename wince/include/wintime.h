/* The date and the time of day. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;     /* January is 1. */
  WORD wDayOfWeek; /* Sunday is 0. */
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds; /* Always 0: the terminal's clock counts seconds. */
} SYSTEMTIME;

/* In the host's time zone. */
void WINAPI GetLocalTime(SYSTEMTIME* time);

#ifdef __cplusplus
}
#endif
