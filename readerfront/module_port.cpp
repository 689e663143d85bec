#include "readerfront/module_port.h"

#include <algorithm>

#include "common/stopwatch.h"

namespace ov410::readerfront {
namespace {

// How long a reply may take: this, and a millisecond for each byte that it may hold.
constexpr DWORD kReplyTime = 500;
constexpr DWORD kReplyTimeForEachByte = 1;

// A line on which nothing arrives for this long has fallen quiet.
constexpr DWORD kQuietTime = 20;

DCB WithoutFlowControl(DCB state) {
  state.fAbortOnError = state.fTXContinueOnXoff = FALSE;
  return ForBinaryData(state);
}

}  // namespace

bool ModulePort::Open(const WCHAR* name, DWORD baud_rate) {
  if (!port_.Open(name)) return false;
  const auto state = port_.GetState();
  const bool ready = state && port_.SetState(WithoutFlowControl(With8N1(*state, baud_rate))) &&
                     port_.SetTimeouts(WithWriteLimit(kReadWhatComes, baud_rate));
  if (!ready) Close();
  return ready;
}

Bytes ModulePort::Receive(const IsComplete& is_complete, std::size_t limit) {
  const DWORD timeout = kReplyTime + kReplyTimeForEachByte * limit;
  const Stopwatch stopwatch;
  Bytes received;
  std::size_t judged = 0;  // How many bytes were last found not to be enough.
  while (const auto status = port_.QueryStatus()) {
    Bytes waiting(std::min(status->bytes_waiting, limit - received.size()));
    if (!waiting.empty()) {
      const auto read = port_.Read(waiting);
      if (!read) break;
      Append(received, *read);
    } else if (judged < received.size()) {
      if (is_complete(received)) break;
      judged = received.size();
    }
    const DWORD time_left = stopwatch.LeftOf(timeout);
    if (time_left == 0 || received.size() == limit) break;
    Sleep(std::min(kQuietTime, time_left));
  }
  return received;
}

std::optional<std::uint8_t> ModulePort::NextByte(const StopSignal& stop) {
  while (IsOpen() && !stop.Requested()) {
    std::uint8_t byte = 0;
    if (port_.ReadArriving({&byte, 1}, stop)) return byte;
    stop.Sleep(kPauseAfterFailure);
  }
  return std::nullopt;
}

}  // namespace ov410::readerfront
