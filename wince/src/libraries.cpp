// Loading libraries by name.

#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wince/control/process.h"
#include "wince/src/export_ordinals.h"
#include "wince/src/forever.h"
#include "wince/src/handles.h"
#include "wince/src/image_base.h"
#include "wince/src/library_entry.h"
#include "wince/src/paths.h"
#include "wince/src/text.h"
#include "wince/src/threads.h"

// The program's own. Each library has one of its own, which its code finds first.
extern "C" {
IMAGE_DOS_HEADER __ImageBase = {};
}

namespace wince {
namespace {

namespace fs = std::filesystem;

using Exports = std::map<std::u16string, FARPROC, std::less<>>;
using Ordinals = std::map<WORD, FARPROC>;

// A library's exports, by name and by the fixed ordinals that its .def file gives.
struct ExportTable {
  Exports by_name;
  Ordinals by_ordinal;
};

constexpr UINT_PTR kHighestOrdinal = 0xFFFF;

// Reads a loaded library's own exports from its symbol table. dlsym would also find those of the
// libraries that it depends on, and it takes the loader's lock, which is held while a library that
// is being unloaded waits for its threads.
Exports ReadExports(const link_map* map) {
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

// Reads the list of ordinals that the library carries as a note (wince/src/export_ordinals.h), from
// the program headers that lie at the start of its image.
Ordinals ReadOrdinals(const link_map* map, const Exports& exports) {
  constexpr std::string_view kOwner(OV410_EXPORT_ORDINALS_OWNER,
                                    sizeof OV410_EXPORT_ORDINALS_OWNER);
  const auto padded = [](std::size_t size) { return (size + 3) & ~std::size_t{3}; };
  const auto* image = reinterpret_cast<const char*>(map->l_addr);
  const auto& header = *reinterpret_cast<const ElfW(Ehdr)*>(image);
  const std::span headers(reinterpret_cast<const ElfW(Phdr)*>(image + header.e_phoff),
                          header.e_phnum);

  Ordinals ordinals;
  for (const ElfW(Phdr) & segment : headers) {
    if (segment.p_type != PT_NOTE) continue;
    const char* note = image + segment.p_vaddr;
    const char* const end = note + segment.p_memsz;
    while (end - note >= static_cast<std::ptrdiff_t>(sizeof(ElfW(Nhdr)))) {
      const auto& note_header = *reinterpret_cast<const ElfW(Nhdr)*>(note);
      const char* owner = note + sizeof note_header;
      const char* entries = owner + padded(note_header.n_namesz);
      note = entries + padded(note_header.n_descsz);
      if (note_header.n_type != OV410_EXPORT_ORDINALS_TYPE ||
          std::string_view(owner, note_header.n_namesz) != kOwner) {
        continue;
      }
      for (std::string_view list(entries, note_header.n_descsz); !list.empty();) {
        const std::string_view entry = list.substr(0, list.find('\0'));
        list.remove_prefix(std::min(entry.size() + 1, list.size()));
        const std::size_t space = entry.find(' ');
        if (space == entry.npos) continue;
        const int ordinal = std::atoi(std::string(entry.substr(0, space)).c_str());
        const auto found = exports.find(FromUtf8(entry.substr(space + 1)));
        if (ordinal > 0 && static_cast<UINT_PTR>(ordinal) <= kHighestOrdinal &&
            found != exports.end()) {
          ordinals[static_cast<WORD>(ordinal)] = found->second;
        }
      }
    }
  }
  return ordinals;
}

// Set while this thread unloads libraries. A detach at any other time comes at the process's exit.
thread_local bool unloading = false;

// Set as the process's exit begins. From then on no library is unloaded on its own.
std::atomic<bool> process_exiting = false;

// How many libraries have been made; under the loader's lock.
int attached_libraries = 0;

// The libraries that have started a thread since they were loaded.
struct StartedThreads {
  std::mutex lock;
  std::set<const link_map*> libraries;
};

// A library whose entry object has run, until it is unloaded.
struct AttachedLibrary {
  void Call(DWORD reason, LPVOID reserved) const {
    if (entry) entry(instance, reason, reserved);
  }

  const HINSTANCE instance;
  const EntryFunction entry;
  const link_map* const map;  // The host loader's record of the library.
  bool detached = false;      // Under the lock of the list.
};

struct AttachedLibraries {
  std::mutex lock;
  std::vector<AttachedLibrary*> oldest_first;
};

// Runs under the loader's lock.
void Unload(void* library) {
  const link_map* map = nullptr;
  dlinfo(library, RTLD_DI_LINKMAP, &map);
  const std::string name = map->l_name;
  const bool outer_unload = std::exchange(unloading, true);
  dlclose(library);
  unloading = outer_unload;
  if (void* still_loaded = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
    dlclose(still_loaded);
    return;
  }
  {
    StartedThreads& started = Forever<StartedThreads>();
    const std::lock_guard lock(started.lock);
    started.libraries.erase(map);
  }
  // Unloaded. If the process began to exit meanwhile, the exit has already taken the library's
  // detach, which waits for this unload: it must find the library gone.
  AttachedLibraries& libraries = Forever<AttachedLibraries>();
  const std::lock_guard lock(libraries.lock);
  std::erase_if(libraries.oldest_first,
                [map](const AttachedLibrary* attached) { return attached->map == map; });
}

// A library that LoadLibraryW has given and FreeLibrary not yet taken back as often. Each load is a
// load of the host's too, and each free an unload.
struct LoadedModule {
  void* library;  // The host's handle.
  std::size_t references = 0;
  std::shared_ptr<const ExportTable> exports;
};

// By their instances. Not under the loader's lock, which a thread may hold while it unloads a
// library whose destructors wait for another thread that looks up an export.
struct LoadedModules {
  std::mutex lock;
  std::map<HMODULE, LoadedModule> by_instance;
};

// Where the entry function of a library that is being loaded says that it failed; null outside
// LoadLibraryW, while the libraries that a program is linked with are loaded.
thread_local bool* load_refused = nullptr;

// What `reserved` points to for the attach of a library that the program is linked with, and for
// the detach at the process's exit; it is null for LoadLibraryW and FreeLibrary.
int without_load_library_call = 0;

// The detach, which the host's runtime calls before it destroys the library's global objects: at
// its unload, and at the process's exit.
//
// The process's exit begins: it waits for an unload that another thread has begun, and from then on
// no library is unloaded. Registered after every load that made a library, so that the exit comes
// here before it destroys anything of that library.
void BeginExit() {
  if (unloading || process_exiting) return;
  const LoaderLock exiting;
  process_exiting = true;
}

// On the system the other threads have ended before any library is detached at the exit. Here they
// still run, so the first detach at the exit detaches every library that is still loaded, the
// newest first, before any is destroyed: each can then end its threads while everything that they
// may call is whole. From then on no library is unloaded, and the exit first waits for an unload
// that another thread has begun, which may be of a library whose detach the exit has taken.
void Detach(void* attached) {
  auto* const library = static_cast<AttachedLibrary*>(attached);
  AttachedLibraries& libraries = Forever<AttachedLibraries>();
  BeginExit();
  std::vector<const AttachedLibrary*> detaching;
  {
    const std::lock_guard lock(libraries.lock);
    if (unloading) {
      if (!std::exchange(library->detached, true)) detaching.push_back(library);
      std::erase(libraries.oldest_first, library);
    } else {
      for (auto it = libraries.oldest_first.rbegin(); it != libraries.oldest_first.rend(); ++it) {
        if (!std::exchange((*it)->detached, true)) detaching.push_back(*it);
      }
    }
  }
  for (const AttachedLibrary* detached : detaching) {
    detached->Call(DLL_PROCESS_DETACH, unloading ? nullptr : &without_load_library_call);
  }
  // At the exit the records stay listed: the detaches of the older libraries are yet to come.
  if (unloading) delete library;
}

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
  return EntryOf(folder, u"lib" + std::u16string(stem) + u".so");
}

// The instance of a library that the host has loaded: the one that its DllMain is given, or for a
// library without the entry object, the start of its image.
HMODULE InstanceOf(void* library) {
  const link_map* map = nullptr;
  dlinfo(library, RTLD_DI_LINKMAP, &map);
  AttachedLibraries& libraries = Forever<AttachedLibraries>();
  const std::lock_guard lock(libraries.lock);
  const auto attached = std::ranges::find(libraries.oldest_first, map, &AttachedLibrary::map);
  if (attached != libraries.oldest_first.end()) return (*attached)->instance;
  Dl_info image{};
  dladdr(map->l_ld, &image);
  return static_cast<HMODULE>(image.dli_fbase);
}

bool IsLoadedModule(HMODULE instance) {
  LoadedModules& modules = Forever<LoadedModules>();
  const std::lock_guard lock(modules.lock);
  return modules.by_instance.contains(instance);
}

bool IsAttachedLibrary(HMODULE instance) {
  AttachedLibraries& libraries = Forever<AttachedLibraries>();
  const std::lock_guard lock(libraries.lock);
  return std::ranges::find(libraries.oldest_first, instance, &AttachedLibrary::instance) !=
         libraries.oldest_first.end();
}

// The name under which LoadLibraryW finds a library again, from its instance.
std::optional<std::u16string> LibraryName(HMODULE instance) {
  if (!IsAttachedLibrary(instance) && !IsLoadedModule(instance)) return std::nullopt;
  Dl_info found{};
  if (!dladdr(instance, &found) || !found.dli_fname) return std::nullopt;
  std::error_code failed;
  const fs::path host = fs::absolute(found.dli_fname, failed);
  const std::string stem = host.stem().native();
  if (!stem.starts_with("lib")) return std::nullopt;
  const std::u16string file_name = FromUtf8(stem.substr(3)) + u".dll";
  if (fs::equivalent(host.parent_path(), Forever<LayerFolder>().path, failed)) return file_name;
  const auto folder = DevicePath(host.parent_path());
  if (!folder) return std::nullopt;
  return *folder + u"\\" + file_name;
}

}  // namespace

// The first thread of a library may have made objects whose destructors the exit would run before
// it begins.
void NoteThreadStartIn(const void* code) {
  Dl_info ignored{};
  link_map* map = nullptr;
  if (!dladdr1(code, &ignored, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP)) return;
  StartedThreads& started = Forever<StartedThreads>();
  const std::lock_guard lock(started.lock);
  if (started.libraries.insert(map).second) std::atexit(BeginExit);
}

std::size_t LibraryReferenceCount() {
  LoadedModules& modules = Forever<LoadedModules>();
  const std::lock_guard lock(modules.lock);
  std::size_t references = 0;
  for (const auto& [instance, module] : modules.by_instance) references += module.references;
  return references;
}

void AttachLibrary(void* library, HINSTANCE instance, EntryFunction entry) {
  Dl_info ignored{};
  link_map* map = nullptr;
  dladdr1(instance, &ignored, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP);
  auto* const attached = new AttachedLibrary{instance, entry, map};
  ++attached_libraries;
  const bool accepted = !entry || entry(attached->instance, DLL_PROCESS_ATTACH,
                                        load_refused ? nullptr : &without_load_library_call);
  {
    AttachedLibraries& libraries = Forever<AttachedLibraries>();
    const std::lock_guard lock(libraries.lock);
    libraries.oldest_first.push_back(attached);
  }
  // As on the system, a library that refuses its load is detached at its unload all the same.
  abi::__cxa_atexit(Detach, attached, library);
  if (accepted) return;
  if (!load_refused) {
    std::fputs("wince: a library that this program needs could not start\n", stderr);
    std::_Exit(EXIT_FAILURE);
  }
  *load_refused = true;
}

// Under the loader's lock, so that no FreeLibrary can meanwhile leave this look the last reference,
// whose release would unload the library.
bool control::IsLibraryLoaded(std::u16string_view name) {
  const LoaderLock looking;
  void* library = dlopen(HostLibraryPath(name).c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!library) return false;
  Unload(library);
  return true;
}

}  // namespace wince

using namespace wince;

HMODULE LoadLibraryW(LPCWSTR name) {
  if (MustFail(__func__)) return nullptr;
  const fs::path path = HostLibraryPath(ViewOf(name));
  const LoaderLock loading;
  bool refused = false;
  const int attached_before = attached_libraries;
  bool* const outer_load = std::exchange(load_refused, &refused);
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  load_refused = outer_load;
  if (!library) {
    OutputDebugStringW((u"wince: " + FromUtf8(dlerror()) + u"\n").c_str());
    return Fail<HMODULE>(ERROR_MOD_NOT_FOUND);
  }
  if (refused) {
    Unload(library);
    return Fail<HMODULE>(ERROR_DLL_INIT_FAILED);
  }
  if (attached_libraries != attached_before) std::atexit(BeginExit);
  const HMODULE instance = InstanceOf(library);
  LoadedModules& modules = Forever<LoadedModules>();
  const std::lock_guard lock(modules.lock);
  LoadedModule& module = modules.by_instance[instance];
  if (module.references++ == 0) {
    const link_map* map = nullptr;
    dlinfo(library, RTLD_DI_LINKMAP, &map);
    module.library = library;
    Exports by_name = ReadExports(map);
    Ordinals by_ordinal = ReadOrdinals(map, by_name);
    module.exports =
        std::make_shared<const ExportTable>(ExportTable{std::move(by_name), std::move(by_ordinal)});
  }
  return instance;
}

BOOL FreeLibrary(HMODULE instance) {
  const LoaderLock freeing;
  void* library = nullptr;
  {
    LoadedModules& modules = Forever<LoadedModules>();
    const std::lock_guard lock(modules.lock);
    const auto found = modules.by_instance.find(instance);
    if (found == modules.by_instance.end()) return Fail(ERROR_INVALID_HANDLE);
    library = found->second.library;
    if (--found->second.references == 0) modules.by_instance.erase(found);
  }
  if (!process_exiting) Unload(library);
  return TRUE;
}

FARPROC GetProcAddressW(HMODULE instance, LPCWSTR name) {
  if (MustFail(__func__)) return nullptr;
  std::shared_ptr<const ExportTable> exports;
  {
    LoadedModules& modules = Forever<LoadedModules>();
    const std::lock_guard lock(modules.lock);
    const auto found = modules.by_instance.find(instance);
    if (found == modules.by_instance.end()) return Fail<FARPROC>(ERROR_INVALID_HANDLE);
    exports = found->second.exports;
  }
  // A "name" that lies in the low word is an ordinal.
  if (const auto ordinal = reinterpret_cast<UINT_PTR>(name); ordinal <= kHighestOrdinal) {
    const auto found = exports->by_ordinal.find(static_cast<WORD>(ordinal));
    return found == exports->by_ordinal.end() ? Fail<FARPROC>(ERROR_PROC_NOT_FOUND) : found->second;
  }
  const auto found = exports->by_name.find(ViewOf(name));
  return found == exports->by_name.end() ? Fail<FARPROC>(ERROR_PROC_NOT_FOUND) : found->second;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR path, DWORD capacity) {
  if (capacity == 0) return Fail<DWORD>(ERROR_INVALID_PARAMETER);
  std::u16string name;
  if (!module || module == GetModuleHandleW(nullptr)) {
    name.append(u"\\").append(kApplicationFolder).append(u"\\");
    name.append(FromUtf8(ExecutablePath().filename().native())).append(u".exe");
  } else if (const auto library = LibraryName(module)) {
    name = *library;
  } else {
    return Fail<DWORD>(ERROR_INVALID_HANDLE);
  }
  const std::size_t length = name.copy(path, capacity - 1);
  path[length] = u'\0';
  return length < name.size() ? Fail(ERROR_INSUFFICIENT_BUFFER, capacity) : length;
}

HMODULE GetModuleHandleW(LPCWSTR name) {
  if (name) return Fail<HMODULE>(ERROR_INVALID_PARAMETER);
  return reinterpret_cast<HMODULE>(&__ImageBase);
}
