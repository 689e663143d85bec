#include "common/this_library.h"

namespace ov410 {
namespace {

// The full path of a module's file, or the empty text.
WideString FileOf(HMODULE module) {
  WCHAR path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  return length == 0 || length >= MAX_PATH ? WideString() : WideString(path, length);
}

}  // namespace

// The name that the system gives for this library's file is one that finds this very file again.
HMODULE HoldThisLibrary() {
  const WideString path = FileOf(ThisLibrary());
  return path.empty() ? nullptr : LoadLibraryW(path.c_str());
}

WideString InApplicationFolder(WideView file_name) {
  WideString path = FileOf(nullptr);
  const std::size_t folder_end = path.rfind(TEXT('\\'));
  if (folder_end == WideString::npos) return {};
  return path.erase(folder_end + 1).append(file_name);
}

}  // namespace ov410
