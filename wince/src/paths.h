// Where the device's files lie on the host.
#pragma once

#include <filesystem>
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

}  // namespace wince
