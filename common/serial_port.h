#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <optional>
#include <span>

#include "common/bytes.h"
#include "common/worker_thread.h"

namespace ov410 {

// The longest that a thread which reads a port waits in one read, and so the longest that it takes
// to see a request to stop. Closing the port does not end a read everywhere: on desktop Windows
// the close of a synchronous handle waits for the read, and under Wine the read goes on.
inline constexpr DWORD kReaderPatience = 50;

// The time-outs of a port that a thread reads: a read returns at once with whatever has come, and
// otherwise with the first byte to come within kReaderPatience, or with none.
inline constexpr COMMTIMEOUTS kReadWhatComes = {MAXDWORD, MAXDWORD, kReaderPatience, 0, 0};

// A serial port, opened for reading and writing and not shared. Any thread may use it at any time:
// on a closed port everything fails. A thread that reads it must not count on the close to end its
// read: it reads with kReadWhatComes.
//
// A port whose device is gone fails at once, so a loop that tries again must pause first.
class SerialPort {
 public:
  struct Status {
    DWORD errors;  // CE_ flags since the last query.
    std::size_t bytes_waiting;
  };

  SerialPort() = default;
  ~SerialPort() { Close(); }

  // `name` is such as "COM9:". A port that is open is closed first.
  bool Open(const WCHAR* name);
  void Close();
  bool IsOpen() const { return handle() != nullptr; }

  std::optional<DCB> GetState() const;
  bool SetState(DCB state);
  bool SetTimeouts(COMMTIMEOUTS timeouts);
  bool SetQueueSizes(DWORD receive_size, DWORD transmit_size);
  bool SetEventMask(DWORD events);
  bool Purge(DWORD actions = PURGE_TXCLEAR | PURGE_RXCLEAR);
  std::optional<Status> QueryStatus();

  // Whether all of the bytes went out.
  bool Write(ByteView bytes);

  // The part of `buffer` that was filled within the time-outs, or nothing if the read failed.
  std::optional<ByteView> Read(std::span<std::uint8_t> buffer);

  // Nothing if the read failed or timed out.
  std::optional<std::uint8_t> ReadByte();

  // For a thread that reads a port with kReadWhatComes: the bytes that have come, once at least one
  // has. Nothing if a read failed or the thread was asked to stop meanwhile.
  std::optional<ByteView> ReadArriving(std::span<std::uint8_t> buffer, const StopSignal& stop);

  // Waits for the next event of the mask, and says whether it was a received character.
  bool WaitForCharacter();

  HANDLE handle() const { return handle_; }

 private:
  std::atomic<HANDLE> handle_ = nullptr;
};

// `state` with that speed, 8 data bits, no parity and one stop bit.
DCB With8N1(DCB state, DWORD baud_rate);

// `state` for a protocol in which every byte is data: no flow control and no special characters.
DCB ForBinaryData(DCB state);

}  // namespace ov410
