// Loading libraries by name.

#include <dlfcn.h>
#include <link.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "wince/control/process.h"
#include "wince/src/forever.h"
#include "wince/src/handles.h"
#include "wince/src/paths.h"
#include "wince/src/text.h"

namespace wince {
namespace {

namespace fs = std::filesystem;

using Exports = std::map<std::u16string, FARPROC, std::less<>>;

// Reads a loaded library's own exports from its symbol table. dlsym would also find those of the
// libraries that it depends on, and it takes the loader's lock, which is held while a library that
// is being unloaded waits for its threads.
Exports ReadExports(void* library) {
  const link_map* map = nullptr;
  dlinfo(library, RTLD_DI_LINKMAP, &map);
  const auto table = [map](ElfW(Sxword) tag) {
    const ElfW(Dyn)* entry = map->l_ld;
    while (entry->d_tag != tag && entry->d_tag != DT_NULL) ++entry;
    return entry->d_tag == tag ? reinterpret_cast<const void*>(entry->d_un.d_ptr) : nullptr;
  };
  const auto* symbols = static_cast<const ElfW(Sym)*>(table(DT_SYMTAB));
  const auto* names = static_cast<const char*>(table(DT_STRTAB));
  const auto* hash = static_cast<const std::uint32_t*>(table(DT_GNU_HASH));
  if (!hash) return {};

  // The hash table has a header of four words, a filter, the buckets, and a word for each export
  // whose low bit ends the bucket's run of symbols.
  const std::uint32_t first_export = hash[1];
  const std::span buckets(hash + 4 + hash[2] * (sizeof(ElfW(Addr)) / sizeof *hash), hash[0]);
  const std::uint32_t* runs = buckets.data() + buckets.size();

  Exports exports;
  for (std::uint32_t index : buckets) {
    if (index == 0) continue;
    do {
      const ElfW(Sym)& symbol = symbols[index];
      exports[FromUtf8(names + symbol.st_name)] =
          reinterpret_cast<FARPROC>(map->l_addr + symbol.st_value);
    } while (!(runs[index++ - first_export] & 1));
  }
  return exports;
}

// One for each successful LoadLibraryW; the host's loader counts the references.
struct Module final : Object {
  explicit Module(void* loaded) : library(loaded), exports(ReadExports(loaded)) {}

  void OnClose() override { dlclose(library); }

  void* const library;
  const Exports exports;
};

// Where a library's constructors say that they have failed; null outside LoadLibraryW.
thread_local bool* load_refused = nullptr;

struct LayerFolder {
  LayerFolder() {
    Dl_info layer{};
    dladdr(reinterpret_cast<void*>(&ReadExports), &layer);
    std::error_code ignored;
    path = fs::absolute(layer.dli_fname, ignored).parent_path();
  }

  fs::path path;
};

// The loader's name for this layer may be relative to a working folder that the program leaves.
[[maybe_unused]] const LayerFolder& found_at_load = Forever<LayerFolder>();

fs::path HostLibraryPath(std::u16string_view name) {
  constexpr std::u16string_view kExtension = u".dll";
  const std::size_t folder_length = name.find_last_of(u"\\/") + 1;
  std::u16string_view stem = name.substr(folder_length);
  if (stem.size() > kExtension.size() &&
      EqualIgnoringCase(stem.substr(stem.size() - kExtension.size()), kExtension)) {
    stem.remove_suffix(kExtension.size());
  }
  const fs::path folder =
      folder_length == 0 ? Forever<LayerFolder>().path : HostPath(name.substr(0, folder_length));
  return folder / ("lib" + ToUtf8(stem) + ".so");
}

}  // namespace

bool control::IsLibraryLoaded(std::u16string_view name) {
  void* library = dlopen(HostLibraryPath(name).c_str(), RTLD_NOW | RTLD_NOLOAD);
  return library && dlclose(library) == 0;
}

}  // namespace wince

using namespace wince;

HMODULE LoadLibraryW(LPCWSTR name) {
  if (MustFail(__func__)) return nullptr;
  const fs::path path = HostLibraryPath(ViewOf(name));
  bool refused = false;
  bool* const outer_load = std::exchange(load_refused, &refused);
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  load_refused = outer_load;
  if (!library) {
    OutputDebugStringW((u"wince: " + FromUtf8(dlerror()) + u"\n").c_str());
    return Fail<HMODULE>(ERROR_MOD_NOT_FOUND);
  }
  if (refused) {
    dlclose(library);
    return Fail<HMODULE>(ERROR_DLL_INIT_FAILED);
  }
  return static_cast<HMODULE>(OpenHandle(std::make_shared<Module>(library)));
}

void RefuseLibraryLoad() {
  if (!load_refused) {
    std::fputs("wince: a library that this program needs could not start\n", stderr);
    std::_Exit(EXIT_FAILURE);
  }
  *load_refused = true;
}

BOOL FreeLibrary(HMODULE module) { return Find<Module>(module) && CloseHandle(module); }

FARPROC GetProcAddressW(HMODULE handle, LPCWSTR name) {
  const auto module = MustFail(__func__) ? nullptr : Find<Module>(handle);
  if (!module) return nullptr;
  const auto found = module->exports.find(ViewOf(name));
  return found == module->exports.end() ? Fail<FARPROC>(ERROR_PROC_NOT_FOUND) : found->second;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR path, DWORD capacity) {
  if (module || capacity == 0) return Fail<DWORD>(ERROR_INVALID_PARAMETER);
  std::u16string name = u"\\";
  name.append(kApplicationFolder).append(u"\\");
  name.append(FromUtf8(ExecutablePath().filename().native())).append(u".exe");
  const std::size_t length = name.copy(path, capacity - 1);
  path[length] = u'\0';
  return length < name.size() ? Fail(ERROR_INSUFFICIENT_BUFFER, capacity) : length;
}
