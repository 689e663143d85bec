/*
 * Translates device paths to host paths and back. Going to the host, a path is split into names,
 * the first name chooses the application's folder or the root, and each further name is matched
 * against what is on the disk. Going back, only the text of the paths is compared. Both directions
 * share one Folders object, which takes its two folders from the environment and creates the
 * standard ones when it is built.
 */
#include "wince/src/paths.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "wince/control/process.h"
#include "wince/src/forever.h"
#include "wince/src/text.h"

namespace wince {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> PathFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  // A variable that is set but empty counts as unset, so the caller's fallback applies.
  if (!value || !*value) return std::nullopt;
  std::error_code ignored;
  return fs::absolute(value, ignored);
}

fs::path StateFolder() {
  return PathFromEnvironment("XDG_STATE_HOME")
      .value_or(PathFromEnvironment("HOME").value_or(".") / ".local/state");
}

struct Folders {
  Folders() {
    for (const char* name : {"Flash Disk", "My Documents", "Windows"}) {
      std::error_code reported_by_the_call_that_needs_it;
      fs::create_directories(root / name, reported_by_the_call_that_needs_it);
    }
  }

  fs::path root = PathFromEnvironment("TERMINAL_ROOT").value_or(StateFolder() / "ov410");
  fs::path application =
      PathFromEnvironment("TERMINAL_APP_DIR").value_or(ExecutablePath().parent_path());
};

std::vector<std::u16string_view> NamesAlong(std::u16string_view path) {
  std::vector<std::u16string_view> names;
  while (!path.empty()) {
    const auto name = path.substr(0, path.find_first_of(u"\\/"));
    // The last name has no separator after it, so the step is capped: for "a\b", 2 characters go,
    // then 1.
    path.remove_prefix(std::min(name.size() + 1, path.size()));
    if (name == u"..") {
      // ".." is resolved on the names alone: "\Windows\..\..\a.txt" leaves just "a.txt".
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != u".") {
      names.push_back(name);
    }
  }
  return names;
}

}  // namespace

fs::path EntryOf(const fs::path& folder, std::u16string_view name) {
  const fs::path exact = folder / ToUtf8(name);
  std::error_code error;
  // The exact name goes first, because a host folder may hold several names that differ only in
  // case.
  if (fs::exists(exact, error)) return exact;
  for (fs::directory_iterator entry(folder, error), end; entry != end; entry.increment(error)) {
    if (EqualIgnoringCase(FromUtf8(entry->path().filename().native()), name)) return entry->path();
  }
  return exact;
}

const fs::path& RootFolder() { return Forever<Folders>().root; }

fs::path ExecutablePath() {
  std::error_code ignored;
  return fs::read_symlink("/proc/self/exe", ignored);
}

fs::path HostPath(std::u16string_view device_path) {
  const auto names = NamesAlong(device_path);
  const bool in_application = !names.empty() && EqualIgnoringCase(names[0], kApplicationFolder);
  fs::path path = in_application ? Forever<Folders>().application : RootFolder();
  // The application's name is used up by the choice of folder, so "\Application\x" becomes x in
  // that folder.
  for (const auto name : std::span(names).subspan(in_application ? 1 : 0)) {
    path = EntryOf(path, name);
  }
  return path;
}

std::optional<std::u16string> DevicePath(const fs::path& host_path) {
  const Folders& folders = Forever<Folders>();
  // The application's folder is tried first: if it lies inside the root, its files still get paths
  // under "\Application".
  for (const auto& [folder, device_folder] :
       {std::pair(folders.application, std::u16string(u"\\").append(kApplicationFolder)),
        std::pair(folders.root, std::u16string())}) {
    std::error_code failed;
    // The root can be relative, through the "." fallback of StateFolder, and would then not
    // compare with an absolute path.
    const fs::path relative = host_path.lexically_relative(fs::absolute(folder, failed));
    if (relative.empty() || *relative.begin() == "..") continue;
    std::u16string device_path = device_folder;
    for (const fs::path& name : relative) {
      // The folder itself compares as ".", so the root gives an empty string and the application's
      // folder gives "\Application".
      if (name != ".") device_path.append(u"\\").append(FromUtf8(name.native()));
    }
    return device_path;
  }
  return std::nullopt;
}

fs::path control::HostPathOf(std::u16string_view device_path) { return HostPath(device_path); }

}  // namespace wince
