/* Conversion between wide text and code pages. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CP_ACP 0u /* code page 949 */
#define CP_UTF8 65001u

/* A length of -1 means up to and including the terminator; a capacity of 0 asks for the size that
 * is needed. What cannot be converted becomes '?', or U+FFFD in UTF-8. When the result does not
 * fit, nothing is written and the call gives 0. */
int WINAPI MultiByteToWideChar(UINT code_page, DWORD, LPCSTR text, int length, LPWSTR result,
                               int capacity);
int WINAPI WideCharToMultiByte(UINT code_page, DWORD, LPCWSTR text, int length, LPSTR result,
                               int capacity, LPCSTR, BOOL*);

#ifdef __cplusplus
}
#endif
