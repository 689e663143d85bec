#include "platform/control/phone_number_query.h"

#include "common/serial_port.h"
#include "common/stopwatch.h"
#include "common/text.h"
#include "platform/control/phone_number_codec.h"

namespace ov410::platform {
namespace {

constexpr DWORD kBaudRate = 115200;
constexpr DWORD kAnswerTime = 80;
constexpr DWORD kEchoTimeLimit = 5000;

constexpr std::size_t kEchoSize = 15;  // The command, and the line end that opens the answer.
constexpr std::size_t kAnswerSize = 30;

bool ShowError(const WCHAR* caption) {
  MessageBoxW(nullptr, TEXT("Error"), caption, MB_OK);
  return false;
}

bool SetUp(SerialPort& port) {
  if (!port.Open(TEXT("COM8:")))
    return ShowError(TEXT("포트를 사용 중..."));  // "The port is in use".

  const auto state = port.GetState();
  if (!state || !port.SetState(With8N1(*state, kBaudRate)))
    return ShowError(TEXT("Open Port Error"));

  COMMTIMEOUTS reads_never_wait{};
  reads_never_wait.ReadIntervalTimeout = MAXDWORD;
  if (!port.SetTimeouts(reads_never_wait)) {
    return ShowError(TEXT("Unable to set the time-out parameters"));
  }
  port.Purge(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
  return true;
}

// A modem that has only just been powered is deaf for a while.
bool RepeatUntilEchoed(SerialPort& port) {
  const Stopwatch stopwatch;
  while (stopwatch.Elapsed() < kEchoTimeLimit) {
    port.Write(AsBytes(kPhoneNumberCommand));
    Sleep(kAnswerTime);
    std::uint8_t buffer[kEchoSize];
    const auto echo = port.Read(buffer);
    if (echo && IsPhoneNumberEcho(*echo)) return true;
  }
  return false;
}

}  // namespace

std::optional<WideString> AskModemForPhoneNumber() {
  SerialPort port;
  if (!SetUp(port) || !RepeatUntilEchoed(port)) return std::nullopt;
  std::uint8_t buffer[kAnswerSize];
  const auto answer = port.Read(buffer);
  return answer ? PhoneNumberIn(*answer) : std::nullopt;
}

}  // namespace ov410::platform
