#include "readerfront/module_library.h"

#include <cxxabi.h>

#include "common/guarded.h"
#include "common/text.h"
#include "readerfront/reader_front.h"

extern "C" void* __dso_handle;

namespace ov410::readerfront {

WideString InApplicationDirectory(WideView file_name) {
  WCHAR executable[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, executable, MAX_PATH);
  WideString path = executable;
  path.erase(path.rfind(TEXT('\\')) + 1);
  return path.append(file_name);
}

ModuleLibrary::ModuleLibrary(WideView file_name)
    : library_(InApplicationDirectory(file_name).c_str()) {
  // When the process exits, that library's state is destroyed before the front. A handler that is
  // registered now runs earlier still, and ends our use of it while it is whole.
  //
  // This is what std::atexit does in a shared library: the handler also runs, and is forgotten, at
  // unload. The thread sanitizer's own atexit would keep it beyond that.
  const auto unload = [](void*) { Guarded([] { Front().Unload(); }); };
  if (library_) abi::__cxa_atexit(unload, nullptr, &__dso_handle);
}

}  // namespace ov410::readerfront
