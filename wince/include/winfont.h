/* Fonts, and the static window that shows a text in one. Nothing is drawn. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

DECLARE_HANDLE(HFONT);
typedef void* HGDIOBJ;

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

HFONT CreateFontIndirectW(const LOGFONTW* description);
BOOL DeleteObject(HGDIOBJ object);

/* wParam is the font, which stays the sender's; lParam says whether to redraw. */
#define WM_SETFONT 0x0030u

/* Styles of the class "static": the text is centred across and down. */
#define SS_CENTER 0x1u
#define SS_CENTERIMAGE 0x200u

#ifdef __cplusplus
}
#endif
