#include "uhfmodule/debug_log.h"

#include <ov410/kwan210lib.h>

#include <string>

#include "common/text.h"
#include "uhfmodule/packet_trace.h"

namespace ov410::uhfmodule {
namespace {

// The box is emptied when a trace line finds more lines before it than this, or an entry of the
// command log brings it to more characters.
constexpr std::size_t kMostTraceLines = 5000;
constexpr std::size_t kMostCharacters = 5000;

}  // namespace

DebugLog::DebugLog(InstanceWindow& window) : window_(window) {
  SetLevel(KW_DEBUG_PACKETS | KW_DEBUG_COMMANDS);
}

void DebugLog::SetLevel(int bits) {
  level_ = bits;
  window_.SetChecks(bits & KW_DEBUG_PACKETS, bits & KW_DEBUG_COMMANDS);
}

void DebugLog::OnClick(int id) {
  const auto follow = [this](InstanceWindow::Item check_box, int bit) {
    SetLevel(window_.IsChecked(check_box) ? level_ | bit : level_ & ~bit);
  };
  switch (id) {
    case InstanceWindow::kClearButton:
      return ClearLog();
    case InstanceWindow::kTraceCheckBox:
      return follow(InstanceWindow::kTraceCheckBox, KW_DEBUG_PACKETS);
    case InstanceWindow::kLogCheckBox:
      return follow(InstanceWindow::kLogCheckBox, KW_DEBUG_COMMANDS);
    case IDCANCEL:  // The window's close box. The instance needs the window for its timers.
      return window_.Show(false);
  }
}

bool DebugLog::LogsCommands() const { return window_.shown() && (level_ & KW_DEBUG_COMMANDS); }

void DebugLog::Log(std::string_view text) {
  if (!LogsCommands() || text.empty()) return;
  WideString entry;
  for (const WCHAR character : ToWide(text.substr(0, kLongestEntry))) {
    if (character == TEXT('\n')) entry += TEXT('\r');
    entry += character;
  }
  characters_ += entry.size() + 1;
  if (characters_ > kMostCharacters) ClearLog();
  window_.AppendText(entry);
}

bool DebugLog::LogOutcome(bool succeeded) {
  Log(succeeded ? "OK\n" : "Fail\n");
  return succeeded;
}

void DebugLog::TracePacket(const ModulePacket& packet) {
  if (!window_.shown() || !(level_ & KW_DEBUG_PACKETS)) return;
  if (trace_lines_ > kMostTraceLines) ClearLog();
  const std::string line = Format("[%03zu] %s\r\n", ++trace_lines_, PacketTrace(packet).c_str());
  characters_ += line.size();
  window_.AppendText(ToWide(line));
}

void DebugLog::ClearLog() {
  trace_lines_ = characters_ = 0;
  window_.ClearText();
}

}  // namespace ov410::uhfmodule
