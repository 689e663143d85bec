#pragma once

#include <windows.h>

#include <cstddef>

#include "common/bytes.h"

namespace ov410::test {

// Puts a pseudo-terminal behind COM<number> and plays the device at its far end. It needs the real
// clock, and must be made before the process starts a thread.
class PseudoTerminal {
 public:
  explicit PseudoTerminal(int number);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  void Send(const Bytes& bytes);

  // The next `count` bytes that the host writes, or fewer if it pauses for longer than the limit.
  Bytes Receive(std::size_t count, DWORD limit = 10'000);

  void Unplug();

  int descriptor() const { return far_end_; }

 private:
  int far_end_ = -1;
  int near_end_ = -1;  // Kept open, or the far end would see a hang-up while the port is closed.
};

}  // namespace ov410::test
