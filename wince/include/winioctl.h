/* Requests to a device driver. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Only the Bluetooth driver, which CreateFileW opens as "BTD0:", takes any. It has no output. */
BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID input, DWORD input_size, LPVOID, DWORD,
                     LPDWORD size_returned, LPVOID);

#ifdef __cplusplus
}
#endif
