#pragma once

#include <cstddef>
#include <string_view>

#include "uhfmodule/instance_window.h"
#include "uhfmodule/protocol.h"

namespace ov410::uhfmodule {

// The two logs that share the debug window's text box: a trace of the module's packets, and a log
// of the library's commands and link errors. Neither records while the window is hidden.
class DebugLog {
 public:
  static constexpr std::size_t kLongestEntry = 2047;

  explicit DebugLog(InstanceWindow& window);

  // Takes the KW_DEBUG_ bits.
  void SetLevel(int bits);

  // For a control of the window.
  void OnClick(int id);

  bool LogsCommands() const;

  // Adds ANSI text to the command log. A line ends with "\n".
  void Log(std::string_view text);

  // Ends the line that an operation began, and gives `succeeded`.
  bool LogOutcome(bool succeeded);

  void TracePacket(const ModulePacket& packet);

 private:
  void ClearLog();

  InstanceWindow& window_;
  int level_ = 0;
  std::size_t trace_lines_ = 0;
  std::size_t characters_ = 0;
};

}  // namespace ov410::uhfmodule
