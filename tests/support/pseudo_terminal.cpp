/*
 * Opens a pseudo-terminal pair, names its near end to the port layer through an environment
 * variable, and reads and writes the far end as the device.
 */
#include "tests/support/pseudo_terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace ov410::test {

PseudoTerminal::PseudoTerminal(int number) {
  termios mode{};
  cfmakeraw(&mode);
  EXPECT_EQ(openpty(&far_end_, &near_end_, nullptr, &mode, nullptr), 0);
  setenv(("TERMINAL_COM" + std::to_string(number)).c_str(), ptsname(far_end_), true);
}

PseudoTerminal::~PseudoTerminal() { Unplug(); }

void PseudoTerminal::Send(const Bytes& bytes) {
  EXPECT_EQ(write(far_end_, bytes.data(), bytes.size()), std::ssize(bytes));
}

Bytes PseudoTerminal::Receive(std::size_t count, DWORD limit) {
  Bytes bytes;
  pollfd readable{far_end_, POLLIN, 0};
  std::uint8_t byte = 0;
  // Reads one byte at a time, so that nothing beyond `count` is taken; the limit starts afresh for
  // each byte.
  while (bytes.size() < count && poll(&readable, 1, limit) == 1 && read(far_end_, &byte, 1) == 1) {
    bytes.push_back(byte);
  }
  return bytes;
}

void PseudoTerminal::Unplug() {
  if (far_end_ < 0) return;
  // The -1 left here makes a second call, such as the destructor's, return early.
  close(std::exchange(far_end_, -1));
  close(near_end_);
}

}  // namespace ov410::test
