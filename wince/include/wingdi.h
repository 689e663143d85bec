/* Fonts and bitmaps. A bitmap's pixels can be read; nothing is drawn. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* HGDIOBJ;

BOOL WINAPI DeleteObject(HGDIOBJ object);

/* ---- Bitmaps ---- */

DECLARE_HANDLE(HBITMAP);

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
HBITMAP WINAPI SHLoadDIBitmap(LPCWSTR path);

/* Fills the BITMAP at `description` and gives its size, or 0 on failure. */
int WINAPI GetObjectW(HGDIOBJ object, int size, LPVOID description);

/* ---- Fonts, and the static window that shows a text in one ---- */

DECLARE_HANDLE(HFONT);

#define FW_BOLD 700
#define DEFAULT_CHARSET 1
#define LF_FACESIZE 32

typedef struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW;

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* description);

/* wParam is the font, which stays the sender's; lParam says whether to redraw. */
#define WM_SETFONT 0x0030u

/* Styles of the class "static": the text is centred across and down. */
#define SS_CENTER 0x1u
#define SS_CENTERIMAGE 0x200u

#ifdef __cplusplus
}
#endif
