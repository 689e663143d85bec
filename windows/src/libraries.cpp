// Looking up exports by wide name, and loading bitmaps from files.

#include <cecalls.h>

#include <string>

extern "C" FARPROC WINAPI GetProcAddressW(HMODULE module, LPCWSTR name) {
  if (!name) return GetProcAddress(module, nullptr);
  // Export names are ASCII; anything else names no export.
  std::string narrow;
  for (const WCHAR* c = name; *c; ++c) {
    if (*c > 0x7F) {
      SetLastError(ERROR_PROC_NOT_FOUND);
      return nullptr;
    }
    narrow += static_cast<char>(*c);
  }
  return GetProcAddress(module, narrow.c_str());
}

extern "C" HBITMAP WINAPI SHLoadDIBitmap(LPCWSTR path) {
  return static_cast<HBITMAP>(
      LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}
