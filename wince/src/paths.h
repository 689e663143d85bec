// Where the device's files lie on the host.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wince {

// The folder that GetModuleFileNameW shows the program in.
inline constexpr std::u16string_view kApplicationFolder = u"Application";

// The host folder that is the device's "\". It is created, with the standard folders, at first use.
const std::filesystem::path& RootFolder();

std::filesystem::path ExecutablePath();

// Resolves a device path. A relative one starts at the root, ".." stops there, and a name matches
// an existing file whatever its case.
std::filesystem::path HostPath(std::u16string_view device_path);

// The entry of that name in a host folder, whatever its case; the exact name if there is none.
std::filesystem::path EntryOf(const std::filesystem::path& folder, std::u16string_view name);

// The device path of an absolute host path in the root or the application's folder.
std::optional<std::u16string> DevicePath(const std::filesystem::path& host_path);

}  // namespace wince
