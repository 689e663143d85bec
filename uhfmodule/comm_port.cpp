#include "uhfmodule/comm_port.h"

#include <algorithm>

namespace ov410::uhfmodule {
namespace {

constexpr DWORD kBaudRate = 115200;
constexpr DWORD kReceiveQueueSize = 65536;
constexpr DWORD kTransmitQueueSize = 8192;
constexpr DWORD kPurgeEverything = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;

constexpr COMMTIMEOUTS kTimeouts = {.ReadIntervalTimeout = MAXDWORD,
                                    .ReadTotalTimeoutMultiplier = MAXDWORD,
                                    .ReadTotalTimeoutConstant = 1000,
                                    .WriteTotalTimeoutMultiplier = 0,
                                    .WriteTotalTimeoutConstant = 2000};

}  // namespace

bool CommPort::Open(const WCHAR* name) {
  if (IsOpen()) return true;
  if (!port_.Open(name)) return false;
  port_.SetQueueSizes(kReceiveQueueSize, kTransmitQueueSize);
  port_.Purge(kPurgeEverything);
  port_.SetEventMask(EV_RXCHAR);
  port_.SetTimeouts(kTimeouts);
  if (!ApplyLineSettings()) port_.Close();
  return IsOpen();
}

bool CommPort::ApplyLineSettings() {
  constexpr char kXon = 0x11;
  constexpr char kXoff = 0x13;
  constexpr WORD kFlowLimit = 100;

  const auto reported = port_.GetState();
  if (!reported) return false;
  DCB state = With8N1(*reported, kBaudRate);
  state.fBinary = TRUE;
  state.fParity = FALSE;
  state.fOutxCtsFlow = state.fOutxDsrFlow = FALSE;
  state.fDtrControl = DTR_CONTROL_DISABLE;
  state.fRtsControl = RTS_CONTROL_DISABLE;
  state.fOutX = state.fInX = FALSE;
  state.XonChar = kXon;
  state.XoffChar = kXoff;
  state.XonLim = state.XoffLim = kFlowLimit;
  return port_.SetState(state);
}

void CommPort::Close() {
  if (!IsOpen()) return;
  port_.SetEventMask(0);
  port_.Purge(kPurgeEverything);
  port_.Close();
}

ByteView CommPort::Read(std::span<std::uint8_t> buffer) {
  const auto status = port_.QueryStatus();
  if (!status || status->errors != 0) return {};
  const std::size_t count = std::min(buffer.size(), status->bytes_waiting);
  if (count == 0) return {};
  const auto bytes = port_.Read(buffer.first(count));
  if (!bytes) port_.QueryStatus();  // Clears the error flags.
  return bytes.value_or(ByteView());
}

bool CommPort::Write(ByteView bytes) {
  if (port_.Write(bytes)) return true;
  port_.QueryStatus();  // Clears the error flags.
  return false;
}

bool CommPort::PurgeReceive() {
  const auto status = port_.QueryStatus();
  port_.Purge(PURGE_RXCLEAR);
  return status && status->bytes_waiting > 0;
}

}  // namespace ov410::uhfmodule
