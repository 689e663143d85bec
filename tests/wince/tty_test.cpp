// A pseudo-terminal as a port: bytes that come one at a time are handed on together, as a UART's
// FIFO would, but never held for long, and never past a purge.

#include <unistd.h>

#include <chrono>
#include <thread>

#include "common/serial_port.h"
#include "common/stopwatch.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/terminal_test.h"

namespace ov410::test {
namespace {

class GatheringTtyTest : public RealTimeTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(port_.Open(u"COM4:"));
    ASSERT_TRUE(port_.SetState(With8N1(*port_.GetState(), 115200)));
    port_.SetTimeouts({0, 0, 2000, 0, 0});
  }

  PseudoTerminal terminal_{4};
  SerialPort port_;
};

// Fewer bytes than a FIFO's trigger level, one at a time: each reaches a read soon after it came.
TEST_F(GatheringTtyTest, HandsOnBytesThatComeOneAtATimeInOrderAndSoon) {
  for (int round = 0; round < 3; ++round) {
    for (std::uint8_t byte = 0; byte < 20; ++byte) {
      terminal_.Send({static_cast<std::uint8_t>(round * 20 + byte)});
      const Stopwatch stopwatch;
      EXPECT_EQ(port_.ReadByte(), round * 20 + byte);
      EXPECT_LT(stopwatch.Elapsed(), 100u);
    }
  }
  // And many at the line's pace, all of them.
  Bytes sent;
  for (int i = 0; i < 200; ++i) sent.push_back(i);
  std::thread sender([this, &sent] {
    for (const std::uint8_t byte : sent) {
      terminal_.Send({byte});
      std::this_thread::sleep_for(std::chrono::microseconds(87));
    }
  });
  Bytes received(sent.size());
  const auto read = port_.Read(received);
  sender.join();
  ASSERT_TRUE(read);
  EXPECT_EQ(Bytes(read->begin(), read->end()), sent);
}

// Whether a byte is still in the terminal, gathered, or queued at the port, a purge takes it.
TEST_F(GatheringTtyTest, APurgeTakesWhatHasBeenGathered) {
  for (std::uint8_t round = 1; round <= 200; ++round) {
    terminal_.Send({0xEE, 0xEE});
    std::this_thread::sleep_for(std::chrono::microseconds(round % 5 * 50));
    ASSERT_TRUE(port_.Purge(PURGE_RXCLEAR));
    terminal_.Send({round});
    ASSERT_EQ(port_.ReadByte(), round);
  }
}

}  // namespace
}  // namespace ov410::test
