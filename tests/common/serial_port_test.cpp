#include "common/serial_port.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/stopwatch.h"
#include "tests/support/terminal_test.h"
#include "wince/control/serial_device.h"

namespace ov410::test {
namespace {

using wince::control::AttachDevice;
using wince::control::SerialDevice;

// Sends what it is told to, when it is told to, and takes no notice of what the host writes.
class SilentDevice final : public SerialDevice {
 private:
  void OnReceive(std::span<const std::uint8_t>) override {}
};

class ReadingThreadTest : public TerminalTest {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    AttachDevice(3, device_);
    ASSERT_TRUE(port_.Open(TEXT("COM3:")));
    ASSERT_TRUE(port_.SetTimeouts(kReadWhatComes));
  }

  // Reads, as a port's thread does, everything that comes until it is asked to stop.
  void StartReading() {
    ASSERT_TRUE(reader_.Start([this](const StopSignal& stop) {
      std::uint8_t buffer[8];
      while (const auto bytes = port_.ReadArriving(buffer, stop)) {
        received_.push_back({GetTickCount() - start_, Bytes(bytes->begin(), bytes->end())});
      }
    }));
  }

  struct Received {
    DWORD at;
    Bytes bytes;
  };

  const std::shared_ptr<SilentDevice> device_ = std::make_shared<SilentDevice>();
  SerialPort port_;
  const DWORD start_ = GetTickCount();
  std::vector<Received> received_;
  WorkerThread reader_;
};

// The port stays open: the thread does not count on a close to wake it.
TEST_F(ReadingThreadTest, EndsWithinItsPatienceOfARequestToStop) {
  StartReading();
  Sleep(1000);
  const Stopwatch stopwatch;
  reader_.Stop();
  EXPECT_LE(stopwatch.Elapsed(), kReaderPatience);
  EXPECT_TRUE(received_.empty());
  EXPECT_TRUE(port_.IsOpen());
}

TEST_F(ReadingThreadTest, TakesEachPieceAsItComesAndInOrder) {
  StartReading();
  device_->SendAfter(120, {0x01, 0x02});
  device_->SendAfter(130, {0x03});
  device_->SendAfter(1000, {0x04, 0x05, 0x06});
  Sleep(1500);
  reader_.Stop();
  ASSERT_EQ(received_.size(), 3u);
  EXPECT_EQ(received_[0].at, 120u);
  EXPECT_EQ(received_[0].bytes, (Bytes{0x01, 0x02}));
  EXPECT_EQ(received_[1].at, 130u);
  EXPECT_EQ(received_[1].bytes, (Bytes{0x03}));
  EXPECT_EQ(received_[2].at, 1000u);
  EXPECT_EQ(received_[2].bytes, (Bytes{0x04, 0x05, 0x06}));
}

}  // namespace
}  // namespace ov410::test
