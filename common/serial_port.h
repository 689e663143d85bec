#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <optional>
#include <span>

#include "common/bytes.h"
#include "common/stopwatch.h"
#include "common/worker_thread.h"

namespace ov410 {

// The longest that a thread which reads a port waits in one read, and so the longest that it takes
// to see a request to stop. Closing the port does not end a read everywhere: on desktop Windows
// the close of a synchronous handle waits for the read, and under Wine the read goes on.
inline constexpr DWORD kReaderPatience = 50;

// The time-outs of a port that a thread reads: a read returns at once with whatever has come, and
// otherwise with the first byte to come within kReaderPatience, or with none.
inline constexpr COMMTIMEOUTS kReadWhatComes = {MAXDWORD, MAXDWORD, kReaderPatience, 0, 0};

// For a loop of reads on kReadWhatComes, after one that `read_time` timed gave nothing: a port that
// gives nothing without waiting is not in that form, and the loop must not spin, so it pauses.
void PauseIfTheReadDidNotWait(const Stopwatch& read_time, const StopSignal& stop);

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

// `state` for a protocol in which every byte is data, whatever its value: no XON/XOFF flow control
// in either direction, and no byte dropped or replaced. With XON/XOFF, a 13 from the device would
// hold the port's writes until an 11 came, and one from the host would hold the device. The
// handshake lines stay as they are, for the device may need them.
DCB PassingEveryByte(DCB state);

// PassingEveryByte, and no flow control or handshake lines at all.
DCB ForBinaryData(DCB state);

// The longest that a write may take beyond the time that its bytes need on the line.
inline constexpr DWORD kWriteMargin = 500;

// `timeouts` with a limit on each write: twice the time that its bytes need at that speed, and
// kWriteMargin. A write that is held longer, as by a device that never raises CTS, fails.
COMMTIMEOUTS WithWriteLimit(COMMTIMEOUTS timeouts, DWORD baud_rate);

}  // namespace ov410
