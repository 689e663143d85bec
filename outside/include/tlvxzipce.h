/* TLVXZIPCE: inflates gzip data.
 *
 * zlib has a function of the same name, with other arguments and without gzip. The two can live in
 * one process, but this header and zlib's cannot be included in one file. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Inflates a whole gzip body. `destination_size` is the buffer's size on the way in and the number
 * of bytes written on the way out. Gives a result code of zlib: 0 for success, -3 for data that are
 * damaged or incomplete, -4 for lack of memory, -5 for a buffer that is too small. */
int uncompress2(BYTE* destination, DWORD* destination_size, const BYTE* source, DWORD source_size);

#ifdef __cplusplus
}
#endif
