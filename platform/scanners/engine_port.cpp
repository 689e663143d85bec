#include "platform/scanners/engine_port.h"

namespace ov410::platform {

std::optional<DCB> OpenEnginePort(SerialPort& port, const COMMTIMEOUTS& timeouts) {
  const bool opened = port.Open(kEnginePort) && port.SetTimeouts(timeouts);
  const std::optional<DCB> state = opened ? port.GetState() : std::nullopt;
  if (!state) port.Close();
  return state;
}

bool StartEnginePort(SerialPort& port, const DCB& state) {
  const bool applied = port.SetState(state);
  port.SetEventMask(EV_RXCHAR);
  port.Purge();
  return applied;
}

void CloseEnginePort(SerialPort& port, WorkerThread& reader) {
  reader.RequestStop();
  port.Close();
  reader.Join();
}

}  // namespace ov410::platform
