// The registry. Its file is the only copy: every call reads it, and a change replaces it whole
// under a lock that all processes share.

#include <fcntl.h>
#include <sys/file.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "wince/src/descriptor.h"
#include "wince/src/handles.h"
#include "wince/src/paths.h"
#include "wince/src/registry_format.h"

namespace wince {
namespace {

// What a terminal holds before anything has been written.
constexpr std::string_view kFactoryRegistry = R"(
[HKEY_LOCAL_MACHINE\Drivers\Active\53]
"Name"="COM8:"
)";

std::filesystem::path RegistryFile() { return RootFolder() / "registry.txt"; }

LONG ReportFailure(const char* what) {
  std::perror((std::string("wince: cannot ") + what + ' ' + RegistryFile().native()).c_str());
  return ERROR_REGISTRY_IO_FAILED;
}

std::optional<std::string> ReadRegistryText() {
  const Descriptor file(open(RegistryFile().c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) return errno == ENOENT ? std::optional<std::string>(kFactoryRegistry) : std::nullopt;
  std::string text;
  char buffer[4096];
  while (const ssize_t size = TEMP_FAILURE_RETRY(read(file.get(), buffer, sizeof buffer))) {
    if (size < 0) return std::nullopt;
    text.append(buffer, size);
  }
  return text;
}

LONG Load(RegistryKeys& keys) {
  const auto text = ReadRegistryText();
  if (!text) return ReportFailure("read");
  auto parsed = ParseRegistry(*text);
  if (const auto* damage = std::get_if<DamagedLine>(&parsed)) {
    std::fprintf(stderr, "wince: %s:%d: the registry is damaged; mend or remove this line\n",
                 RegistryFile().c_str(), damage->number);
    return ERROR_REGISTRY_CORRUPT;
  }
  keys = std::get<RegistryKeys>(std::move(parsed));
  return ERROR_SUCCESS;
}

LONG Store(const RegistryKeys& keys) {
  const std::string text = FormatRegistry(keys);
  const auto draft = RegistryFile().concat(".new");
  const Descriptor file(open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  const bool stored = file && file.WriteAll(std::as_bytes(std::span(text))) &&
                      fdatasync(file.get()) == 0 &&
                      rename(draft.c_str(), RegistryFile().c_str()) == 0;
  return stored ? ERROR_SUCCESS : ReportFailure("write");
}

// `change` says whether it changed anything.
LONG Update(const std::function<bool(RegistryKeys&)>& change) {
  const Descriptor lock(open(RootFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!lock || TEMP_FAILURE_RETRY(flock(lock.get(), LOCK_EX)) != 0) return ReportFailure("lock");
  RegistryKeys keys;
  if (const LONG error = Load(keys)) return error;
  return change(keys) ? Store(keys) : ERROR_SUCCESS;
}

struct Key final : Object {
  explicit Key(std::u16string full_path) : path(std::move(full_path)) {}

  const std::u16string path;
};

std::optional<std::u16string> PathOf(HKEY handle, std::u16string_view below = {}) {
  std::u16string path;
  if (handle == HKEY_CURRENT_USER) {
    path = u"HKEY_CURRENT_USER";
  } else if (handle == HKEY_LOCAL_MACHINE) {
    path = u"HKEY_LOCAL_MACHINE";
  } else if (const auto key = Find<Key>(handle)) {
    path = key->path;
  } else {
    return std::nullopt;
  }
  if (below.starts_with(u'\\')) below.remove_prefix(1);
  if (below.ends_with(u'\\')) below.remove_suffix(1);
  if (!below.empty()) path.append(u"\\").append(below);
  return path;
}

bool Exists(const RegistryKeys& keys, const std::u16string& path) {
  const std::u16string folder = path + u'\\';
  const auto below = keys.lower_bound(folder);
  return keys.contains(path) ||
         (below != keys.end() && EqualIgnoringCase(below->first.substr(0, folder.size()), folder));
}

HKEY OpenKey(std::u16string path) {
  return static_cast<HKEY>(OpenHandle(std::make_shared<Key>(std::move(path))));
}

}  // namespace
}  // namespace wince

using namespace wince;

LONG RegOpenKeyExW(HKEY parent, LPCWSTR below, DWORD, DWORD, HKEY* key) {
  const auto path = PathOf(parent, ViewOf(below));
  if (!path) return ERROR_INVALID_HANDLE;
  RegistryKeys keys;
  if (const LONG error = Load(keys)) return error;
  if (!Exists(keys, *path)) return ERROR_FILE_NOT_FOUND;
  *key = OpenKey(*path);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY parent, LPCWSTR below, DWORD, LPWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES,
                     HKEY* key, LPDWORD disposition) {
  if (MustFail(__func__)) return ERROR_GEN_FAILURE;
  const auto path = PathOf(parent, ViewOf(below));
  if (!path) return ERROR_INVALID_HANDLE;
  if (path->find_first_of(u"\r\n") != path->npos) return ERROR_INVALID_PARAMETER;

  bool created = false;
  const LONG error = Update([&](RegistryKeys& keys) {
    created = !Exists(keys, *path) && keys.try_emplace(*path).second;
    return created;
  });
  if (error) return error;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *key = OpenKey(*path);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  return Find<Key>(key) && CloseHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  const auto path = PathOf(key);
  if (!path) return ERROR_INVALID_HANDLE;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  RegistryKeys keys;
  if (const LONG error = Load(keys)) return error;
  const RegistryValues& values = keys[*path];
  const auto found = values.find(ViewOf(name));
  if (found == values.end()) return ERROR_FILE_NOT_FOUND;

  const RegistryValue& value = found->second;
  const bool fits = !data || value.data.size() <= *size;
  if (type) *type = value.type;
  if (size) *size = value.data.size();
  if (data && fits) std::ranges::copy(value.data, data);
  return fits ? ERROR_SUCCESS : ERROR_MORE_DATA;
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (MustFail(__func__)) return ERROR_GEN_FAILURE;
  const auto path = PathOf(key);
  if (!path) return ERROR_INVALID_HANDLE;
  if (!data && size > 0) return ERROR_INVALID_PARAMETER;

  const RegistryValue value{type, {data, data + size}};
  return Update([&](RegistryKeys& keys) {
    const auto [entry, added] = keys[*path].try_emplace(std::u16string(ViewOf(name)));
    return std::exchange(entry->second, value) != value || added;
  });
}
