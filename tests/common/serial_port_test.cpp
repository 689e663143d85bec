#include "common/serial_port.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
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

// A write may take twice its time on the line, and the margin; no less at any speed or length.
TEST(WriteLimitTest, FitsTheWritesLengthAtItsSpeed) {
  const std::pair<DWORD, DWORD> cases[] = {
      {9600, 1}, {9600, 8192}, {19200, 300}, {38400, 40}, {115200, 264}, {115200, 8192},
  };
  for (const auto& [baud_rate, size] : cases) {
    const COMMTIMEOUTS timeouts = WithWriteLimit(kReadWhatComes, baud_rate);
    const double line_time = size * 10 * 1000.0 / baud_rate;
    const double limit = timeouts.WriteTotalTimeoutMultiplier * static_cast<double>(size) +
                         timeouts.WriteTotalTimeoutConstant;
    EXPECT_GE(limit, 2 * line_time + kWriteMargin) << baud_rate << " baud, " << size << " bytes";
    EXPECT_LE(limit, 2 * line_time + size + kWriteMargin) << baud_rate << " baud, " << size;
    EXPECT_EQ(timeouts.ReadTotalTimeoutConstant, kReaderPatience);
  }
}

TEST(BinaryLineTest, PassesEveryByteAndLeavesTheHandshakeToTheDevice) {
  DCB left{};
  left.fOutX = left.fInX = left.fNull = left.fErrorChar = TRUE;
  left.fOutxCtsFlow = left.fOutxDsrFlow = TRUE;
  left.fRtsControl = RTS_CONTROL_ENABLE;
  left.XonChar = 0x11;
  left.XoffChar = 0x13;

  const DCB binary = PassingEveryByte(left);
  EXPECT_TRUE(binary.fBinary);
  EXPECT_FALSE(binary.fOutX || binary.fInX || binary.fNull || binary.fErrorChar);
  EXPECT_TRUE(binary.fOutxCtsFlow && binary.fOutxDsrFlow);
  EXPECT_EQ(binary.fRtsControl, DWORD{RTS_CONTROL_ENABLE});

  const DCB bare = ForBinaryData(left);
  EXPECT_FALSE(bare.fOutX || bare.fInX || bare.fNull || bare.fOutxCtsFlow);
  EXPECT_EQ(bare.fRtsControl, DWORD{RTS_CONTROL_DISABLE});
}

}  // namespace
}  // namespace ov410::test
