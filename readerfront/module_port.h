#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "common/bytes.h"
#include "common/serial_port.h"
#include "common/worker_thread.h"

namespace ov410::readerfront {

// The serial port of a reader module, in the one set-up that they all use.
class ModulePort {
 public:
  static constexpr std::size_t kLongestReply = 1024;

  // Says whether the bytes so far hold all that a reply needs.
  using IsComplete = std::function<bool(ByteView)>;

  // A port that cannot be set up is left closed.
  bool Open(const WCHAR* name, DWORD baud_rate);
  void Close() { port_.Close(); }
  bool IsOpen() const { return port_.IsOpen(); }
  HANDLE handle() const { return port_.handle(); }

  bool Write(ByteView bytes) { return port_.Write(bytes); }
  void PurgeTx() { port_.Purge(PURGE_TXCLEAR); }
  void PurgeRx() { port_.Purge(PURGE_RXCLEAR); }

  // What arrives within the time that a reply of `limit` bytes may take. It does not sit out the
  // rest of that time once the reply is complete and the line has fallen quiet.
  Bytes Receive(const IsComplete& is_complete, std::size_t limit = kLongestReply);

  // For a reading thread: waits for a byte, looking at the stop signal every kReaderPatience.
  // Nothing once it is asked to stop or the port is closed.
  std::optional<std::uint8_t> NextByte(const StopSignal& stop);

  // Makes a thread in NextByte look at its stop signal now, and not after the time-out.
  void WakeReader() { port_.Purge(PURGE_RXABORT); }

 private:
  SerialPort port_;
};

}  // namespace ov410::readerfront
