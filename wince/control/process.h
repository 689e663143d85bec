// What the process holds, for tests that look for leaks.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace wince::control {

// Threads started with CreateThread that have not ended.
std::size_t RunningThreadCount();

// Open handles of every kind, registry keys and loaded libraries among them.
std::size_t OpenHandleCount();

// Whether the library that LoadLibraryW would find under `name` is in memory.
bool IsLibraryLoaded(std::u16string_view name);

// Where a path of the device lies on the host.
std::filesystem::path HostPathOf(std::u16string_view device_path);

}  // namespace wince::control
