#include "common/serial_port.h"

#include <algorithm>

#include "common/stopwatch.h"
#include "common/unique_handle.h"

namespace ov410 {

bool SerialPort::Open(const WCHAR* name) {
  Close();
  UniqueHandle opened = OwnFileHandle(
      CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!opened) return false;
  const UniqueHandle opened_meanwhile(handle_.exchange(opened.release()));
  return true;
}

void SerialPort::Close() { const UniqueHandle closed(handle_.exchange(nullptr)); }

std::optional<DCB> SerialPort::GetState() const {
  DCB state{};
  state.DCBlength = sizeof state;
  return GetCommState(handle(), &state) ? std::optional(state) : std::nullopt;
}

bool SerialPort::SetState(DCB state) { return SetCommState(handle(), &state); }

bool SerialPort::SetTimeouts(COMMTIMEOUTS timeouts) { return SetCommTimeouts(handle(), &timeouts); }

bool SerialPort::SetQueueSizes(DWORD receive_size, DWORD transmit_size) {
  return SetupComm(handle(), receive_size, transmit_size);
}

bool SerialPort::SetEventMask(DWORD events) { return SetCommMask(handle(), events); }

bool SerialPort::Purge(DWORD actions) { return PurgeComm(handle(), actions); }

std::optional<SerialPort::Status> SerialPort::QueryStatus() {
  DWORD errors = 0;
  COMSTAT queues{};
  if (!ClearCommError(handle(), &errors, &queues)) return std::nullopt;
  return Status{errors, queues.cbInQue};
}

bool SerialPort::Write(ByteView bytes) {
  DWORD written = 0;
  return WriteFile(handle(), bytes.data(), bytes.size(), &written, nullptr) &&
         written == bytes.size();
}

std::optional<ByteView> SerialPort::Read(std::span<std::uint8_t> buffer) {
  DWORD count = 0;
  if (!ReadFile(handle(), buffer.data(), buffer.size(), &count, nullptr)) return std::nullopt;
  return buffer.first(count);
}

std::optional<std::uint8_t> SerialPort::ReadByte() {
  std::uint8_t byte = 0;
  const auto read = Read({&byte, 1});
  return read && !read->empty() ? std::optional(byte) : std::nullopt;
}

std::optional<ByteView> SerialPort::ReadArriving(std::span<std::uint8_t> buffer,
                                                 const StopSignal& stop) {
  while (!stop.Requested()) {
    const Stopwatch read_time;
    const auto bytes = Read(buffer);
    if (!bytes || !bytes->empty()) return bytes;
    PauseIfTheReadDidNotWait(read_time, stop);
  }
  return std::nullopt;
}

void PauseIfTheReadDidNotWait(const Stopwatch& read_time, const StopSignal& stop) {
  if (read_time.Elapsed() < kReaderPatience / 2) stop.Sleep(kReaderPatience);
}

bool SerialPort::WaitForCharacter() {
  DWORD events = 0;
  return WaitCommEvent(handle(), &events, nullptr) && (events & EV_RXCHAR);
}

DCB With8N1(DCB state, DWORD baud_rate) {
  state.BaudRate = baud_rate;
  state.ByteSize = 8;
  state.Parity = NOPARITY;
  state.StopBits = ONESTOPBIT;
  return state;
}

DCB PassingEveryByte(DCB state) {
  state.fBinary = TRUE;
  state.fOutX = FALSE;
  state.fInX = FALSE;
  state.fErrorChar = FALSE;
  state.fNull = FALSE;
  return state;
}

DCB ForBinaryData(DCB state) {
  state = PassingEveryByte(state);
  state.fParity = FALSE;
  state.fOutxCtsFlow = FALSE;
  state.fOutxDsrFlow = FALSE;
  state.fDsrSensitivity = FALSE;
  state.fDtrControl = DTR_CONTROL_DISABLE;
  state.fRtsControl = RTS_CONTROL_DISABLE;
  return state;
}

COMMTIMEOUTS WithWriteLimit(COMMTIMEOUTS timeouts, DWORD baud_rate) {
  constexpr DWORD kBitsPerByte = 10;  // With a start bit and a stop bit.
  constexpr DWORD kMillisecondsPerSecond = 1000;
  const DWORD speed = std::max<DWORD>(baud_rate, 1);
  // In whole milliseconds for each byte, rounded up.
  timeouts.WriteTotalTimeoutMultiplier =
      (2 * kBitsPerByte * kMillisecondsPerSecond + speed - 1) / speed;
  timeouts.WriteTotalTimeoutConstant = kWriteMargin;
  return timeouts;
}

}  // namespace ov410
