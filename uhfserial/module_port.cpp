#include "uhfserial/module_port.h"

#include <array>
#include <iterator>

#include "common/debug_output.h"
#include "uhfserial/frame.h"

namespace ov410::uhfserial {
namespace {

constexpr DWORD kBaudRate = 115200;
constexpr DWORD kProbeTime = 100;
constexpr std::size_t kPingCheckOffset = 3;

}  // namespace

bool OpenModulePort(SerialPort& port) {
  if (!port.Open(TEXT("COM9:"))) {
    DebugOutput("\t\t[mQRBX]\tg_hCom == INVALID_HANDLE_VALUE\t\n");
    return false;
  }
  const auto state =
      port.SetTimeouts(WithWriteLimit(kReadWhatComes, kBaudRate)) ? port.GetState() : std::nullopt;
  if (!state) {
    port.Close();
    return false;
  }
  const bool configured = port.SetState(PassingEveryByte(With8N1(*state, kBaudRate)));
  port.SetEventMask(EV_RXCHAR);
  port.Purge();
  return configured;
}

bool ProbeUhfModule() {
  SerialPort port;
  OpenModulePort(port);
  if (!port.IsOpen()) return false;
  port.Write(kWakeByte);
  Sleep(kProbeTime);

  std::array<std::uint8_t, std::size(kPingReply)> answer{};
  const auto status = port.QueryStatus();
  return status && status->bytes_waiting == answer.size() && port.Read(answer) &&
         answer[kPingCheckOffset] == kPingReply[kPingCheckOffset];
}

}  // namespace ov410::uhfserial
