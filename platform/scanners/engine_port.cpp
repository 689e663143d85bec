#include "platform/scanners/engine_port.h"

namespace ov410::platform {

std::optional<DCB> OpenEnginePort(SerialPort& port, const COMMTIMEOUTS& timeouts) {
  const bool opened = port.Open(kEnginePort) && port.SetTimeouts(timeouts);
  const std::optional<DCB> state = opened ? port.GetState() : std::nullopt;
  if (!state) port.Close();
  return state;
}

DCB ForBinaryData(DCB state) {
  state.fBinary = TRUE;
  state.fParity = FALSE;
  state.fOutxCtsFlow = FALSE;
  state.fOutxDsrFlow = FALSE;
  state.fDsrSensitivity = FALSE;
  state.fOutX = FALSE;
  state.fInX = FALSE;
  state.fErrorChar = FALSE;
  state.fNull = FALSE;
  state.fDtrControl = DTR_CONTROL_DISABLE;
  state.fRtsControl = RTS_CONTROL_DISABLE;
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
