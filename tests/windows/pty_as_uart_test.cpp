// What a pseudo-terminal is with pty_as_uart.cpp, which this test links in where Wine preloads it:
// its slave side has the lines of an attached device, and a flush of its output takes back nothing
// that was written. Its far end stays as it was.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace {

constexpr int kDeviceLines = TIOCM_DSR | TIOCM_CTS | TIOCM_CAR;

class PtyAsUartTest : public testing::Test {
 protected:
  PtyAsUartTest() {
    termios mode{};
    cfmakeraw(&mode);
    EXPECT_EQ(openpty(&far_end_, &port_, nullptr, &mode, nullptr), 0);
  }
  ~PtyAsUartTest() override {
    close(port_);
    close(far_end_);
  }

  static int Lines(int descriptor) {
    int lines = 0;
    EXPECT_EQ(ioctl(descriptor, TIOCMGET, &lines), 0);
    return lines;
  }

  // What the far end has been sent, once `size` bytes have come or a second has passed.
  std::string Received(std::size_t size) const {
    std::string bytes;
    pollfd readable{far_end_, POLLIN, 0};
    char buffer[256];
    while (bytes.size() < size && poll(&readable, 1, 1000) == 1) {
      const ssize_t count = read(far_end_, buffer, sizeof buffer);
      if (count <= 0) break;
      bytes.append(buffer, count);
    }
    return bytes;
  }

  int far_end_ = -1;
  int port_ = -1;
};

TEST_F(PtyAsUartTest, HasTheLinesOfAnAttachedDeviceAndKeepsTheHostsOwn) {
  EXPECT_EQ(Lines(port_), kDeviceLines | TIOCM_DTR | TIOCM_RTS);

  int dtr = TIOCM_DTR;
  ASSERT_EQ(ioctl(port_, TIOCMBIC, &dtr), 0);
  EXPECT_EQ(Lines(port_), kDeviceLines | TIOCM_RTS);
  int dtr_and_device_lines = TIOCM_DTR | TIOCM_RI;  // The device's lines are not the host's to set.
  ASSERT_EQ(ioctl(port_, TIOCMSET, &dtr_and_device_lines), 0);
  EXPECT_EQ(Lines(port_), kDeviceLines | TIOCM_DTR);
  int rts = TIOCM_RTS;
  ASSERT_EQ(ioctl(port_, TIOCMBIS, &rts), 0);
  EXPECT_EQ(Lines(port_), kDeviceLines | TIOCM_DTR | TIOCM_RTS);
  ASSERT_EQ(ioctl(port_, TIOCMBIC, &rts), 0);

  // The lines are the terminal's, not the descriptor's.
  const int again = open(ttyname(port_), O_RDWR | O_NOCTTY);
  ASSERT_GE(again, 0);
  EXPECT_EQ(Lines(again), kDeviceLines | TIOCM_DTR);
  close(again);

  int lines = 0;
  EXPECT_EQ(ioctl(far_end_, TIOCMGET, &lines), -1);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  EXPECT_EQ(ioctl(pipe_ends[0], TIOCMGET, &lines), -1);
  close(pipe_ends[0]);
  close(pipe_ends[1]);
}

// A bare pseudo-terminal loses nearly every byte to a flush that follows its write at once.
TEST_F(PtyAsUartTest, FlushesTheInputAndTakesBackNoOutput) {
  std::string written;
  for (const int queues : {TCOFLUSH, TCIOFLUSH}) {
    for (int i = 0; i < 20; ++i) {
      const char byte = static_cast<char>('a' + i);
      ASSERT_EQ(write(port_, &byte, 1), 1);
      ASSERT_EQ(i % 2 ? tcflush(port_, queues) : ioctl(port_, TCFLSH, queues), 0);
      written += byte;
    }
  }
  EXPECT_EQ(Received(written.size()), written);

  for (const int queues : {TCIFLUSH, TCIOFLUSH}) {
    ASSERT_EQ(write(far_end_, "xyz", 3), 3);
    pollfd readable{port_, POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, 1000), 1);
    ASSERT_EQ(tcflush(port_, queues), 0);
    int waiting = -1;
    ASSERT_EQ(ioctl(port_, FIONREAD, &waiting), 0);
    EXPECT_EQ(waiting, 0) << queues;
  }
}

}  // namespace
