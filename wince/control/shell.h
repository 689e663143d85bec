#pragma once

#include <string>
#include <vector>

namespace wince::control {

struct ShellRequest {
  std::u16string verb;
  std::u16string file;
  std::u16string parameters;
  int show_command = 0;

  bool operator==(const ShellRequest&) const = default;
};

// What the shell has been asked to start since the last time this was asked, oldest first.
std::vector<ShellRequest> TakeShellRequests();

}  // namespace wince::control
