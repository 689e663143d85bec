/* Requests to a device driver. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define METHOD_BUFFERED 0u
#define FILE_ANY_ACCESS 0u
#define CTL_CODE(device, function, method, access) \
  (((device) << 16) | ((access) << 14) | ((function) << 2) | (method))

/* Only the Bluetooth driver, which CreateFileW opens as "BTD0:", takes any. It has no output. */
BOOL WINAPI DeviceIoControl(HANDLE device, DWORD code, LPVOID input, DWORD input_size, LPVOID,
                            DWORD, LPDWORD size_returned, LPOVERLAPPED);

#ifdef __cplusplus
}
#endif
