#include "common/this_library.h"

namespace ov410 {

HMODULE HoldThisLibrary() {
  WCHAR path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(ThisLibrary(), path, MAX_PATH);
  if (length == 0 || length == MAX_PATH) return nullptr;
  return LoadLibraryW(path);
}

}  // namespace ov410
