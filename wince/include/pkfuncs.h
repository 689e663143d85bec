/* Requests to the board's hardware abstraction layer. */
#pragma once

#include <windef.h>
#include <winioctl.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FILE_DEVICE_HAL 0x101u

/* By the standard CTL_CODE layout this is 0x0101003C: 0x101 << 16 for the device, 15 << 2 for the
   function; method and access add 0. */
#define IOCTL_HAL_REBOOT CTL_CODE(FILE_DEVICE_HAL, 15u, METHOD_BUFFERED, FILE_ANY_ACCESS)

BOOL WINAPI KernelIoControl(DWORD code, LPVOID input, DWORD input_size, LPVOID output,
                            DWORD output_size, LPDWORD size_returned);

#ifdef __cplusplus
}
#endif
