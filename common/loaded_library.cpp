#include "common/loaded_library.h"

#include "common/text.h"
#include "common/this_library.h"

namespace ov410 {
namespace {

bool HasFolder(WideView name) { return name.find_first_of(TEXT("\\/")) != WideView::npos; }

// Desktop Windows searches for a bare name also in the current folder and along PATH, unless it is
// told to keep to its own folders. Windows CE has neither, and there, as on the layer, the search
// of a bare name is the system's own.
HMODULE LoadFromSystemFolders(const WCHAR* name) {
#ifdef LOAD_LIBRARY_SEARCH_SYSTEM32
  return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
#else
  return LoadLibraryW(name);
#endif
}

}  // namespace

HMODULE LoadKitLibrary(const WCHAR* name) {
  const WideView given = TextAt(name);
  if (given.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (HasFolder(given)) return LoadLibraryW(name);

  const WideString beside_application = InApplicationFolder(given);
  if (!beside_application.empty()) {
    const HMODULE module = LoadLibraryW(beside_application.c_str());
    // Only a file that is not there, or one that it needs, sends the search on: a library of the
    // application's that refuses its load is not replaced by another of its name.
    if (module || GetLastError() != ERROR_MOD_NOT_FOUND) return module;
  }
  return LoadFromSystemFolders(name);
}

}  // namespace ov410
