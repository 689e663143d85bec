#include "readerfront/module_library.h"

#include <cstdlib>

#include "common/guarded.h"
#include "readerfront/reader_front.h"

namespace ov410::readerfront {

std::u16string InApplicationDirectory(std::u16string_view file_name) {
  WCHAR executable[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, executable, MAX_PATH);
  std::u16string path = executable;
  path.erase(path.rfind(u'\\') + 1);
  return path.append(file_name);
}

ModuleLibrary::ModuleLibrary(std::u16string_view file_name)
    : library_(InApplicationDirectory(file_name).c_str()) {
  // When the process exits, that library's state is destroyed before the front. A handler that is
  // registered now runs earlier still, and ends our use of it while it is whole.
  if (library_) std::atexit([] { Guarded([] { Front().Unload(); }); });
}

}  // namespace ov410::readerfront
