/* Bitmaps loaded from files. Their pixels can be read; nothing is drawn. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

DECLARE_HANDLE(HBITMAP);
typedef void* HGDIOBJ;

typedef struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes; /* Of one row, with its padding to a multiple of 4. */
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits; /* The rows in the order of the file, until the bitmap is deleted. */
} BITMAP;

/* Loads an uncompressed BMP file of up to 16 MiB. Gives null if it is missing or damaged. */
HBITMAP SHLoadDIBitmap(LPCWSTR path);

/* Fills the BITMAP at `description` and gives its size, or 0 on failure. */
int GetObjectW(HGDIOBJ object, int size, LPVOID description);

BOOL DeleteObject(HGDIOBJ object);

#ifdef __cplusplus
}
#endif
