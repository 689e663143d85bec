/*
 * Drives a serial port from its far end, which is either a scripted device on a virtual clock or a
 * pseudo terminal in real time, and checks timeouts, events, closing and unplugging. PortTest
 * hides the difference: its helpers send through whichever far end SetUp made, and allow for
 * lateness on the real one. Two further fixtures cover what belongs to one kind alone, the
 * terminal's line settings and the order of a script's answers.
 */
#include <termios.h>

#include <ctime>

#include "common/serial_port.h"
#include "simulator/scripted_device.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/terminal_test.h"
#include "wince/control/clock.h"

namespace ov410::test {
namespace {

using simulator::ScriptedDevice;

enum class FarEnd { kScripted, kPseudoTerminal };

// The same tests on both kinds of line: exact on the virtual clock, with slack on the real one.
class PortTest : public RealTimeTest, public testing::WithParamInterface<FarEnd> {
 protected:
  // Makes exactly one far end, before the port opens. The helpers test device_ to tell which one
  // it is.
  void SetUp() override {
    if (GetParam() == FarEnd::kScripted) {
      wince::control::UseVirtualClock();
      device_ = ScriptedDevice::AttachTo(9);
    } else {
      terminal_.emplace(9);
    }
    ASSERT_TRUE(port_.Open(u"COM9:"));
  }

  void Send(std::string_view text) {
    device_ ? device_->Send(Ascii(text)) : terminal_->Send(Ascii(text));
  }

  // Sends and waits until the bytes have arrived. It counts all waiting bytes, so the queue must
  // be empty beforehand; empty text returns at once.
  void Queue(std::string_view text) {
    Send(text);
    while (port_.QueryStatus()->bytes_waiting < text.size()) Sleep(1);
  }

  void ExpectElapsed(const Stopwatch& stopwatch, DWORD expected) {
    const DWORD elapsed = stopwatch.Elapsed();
    EXPECT_GE(elapsed, expected);
    // A scripted line must match to the millisecond, while a terminal may be up to 1500 ms late.
    // Neither may be early.
    EXPECT_LE(elapsed, expected + (device_ ? 0 : 1500));
  }

  std::shared_ptr<ScriptedDevice> device_;
  std::optional<PseudoTerminal> terminal_;
  SerialPort port_;
};

INSTANTIATE_TEST_SUITE_P(On, PortTest, testing::Values(FarEnd::kScripted, FarEnd::kPseudoTerminal),
                         [](const auto& far_end) {
                           return far_end.param == FarEnd::kScripted ? "Script" : "PseudoTerminal";
                         });

TEST_P(PortTest, AReadOfFourBytesEndsAsTheTimeoutsSay) {
  // Timeouts are interval, multiplier and constant for reads, then two for writes. The total is
  // multiplier times the four bytes asked for, plus constant: 4 * 50 + 1 = 201, whatever arrives.
  // An interval of 30 runs from the last byte: 100 + 30 = 130. Interval and multiplier both
  // MAXDWORD return whatever is there, or wait up to the constant for a first byte.
  const struct {
    COMMTIMEOUTS timeouts;
    const char* waiting;
    const char* after_100_ms;
    const char* read;
    DWORD elapsed;
  } cases[] = {
      {{MAXDWORD, 0, 0, 0, 0}, "", "", "", 0},
      {{MAXDWORD, 0, 0, 0, 0}, "ab", "", "ab", 0},
      {{0, 0, 0, 0, 0}, "ab", "cd", "abcd", 100},
      {{0, 50, 1, 0, 0}, "a", "", "a", 201},
      {{MAXDWORD, 1, 200, 0, 0}, "ab", "", "ab", 204},
      {{MAXDWORD, 1, 5000, 0, 0}, "ab", "cd", "abcd", 100},
      {{MAXDWORD, MAXDWORD, 150, 0, 0}, "", "", "", 150},
      {{MAXDWORD, MAXDWORD, 5000, 0, 0}, "ab", "", "ab", 0},
      {{MAXDWORD, MAXDWORD, MAXDWORD - 1, 0, 0}, "", "c", "c", 100},
      {{MAXDWORD, MAXDWORD, MAXDWORD, 0, 0}, "ab", "cd", "abcd", 100},  // Not that form.
      {{30, 0, 0, 0, 0}, "", "c", "c", 130},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    ASSERT_TRUE(port_.SetTimeouts(c.timeouts));
    // Queued before the stopwatch starts, so that the arrival costs the read no time.
    Queue(c.waiting);
    const Stopwatch stopwatch;
    // Rows with late text read until at least 100 ms and take all of it, so nothing is left over
    // for the next row.
    const InBackground device([&] {
      Sleep(100);
      Send(c.after_100_ms);
    });
    std::uint8_t buffer[4];
    EXPECT_EQ(AsText(port_.Read(buffer).value()), c.read);
    ExpectElapsed(stopwatch, c.elapsed);
  }
}

TEST_P(PortTest, EveryByteValuePassesUnchanged) {
  Bytes all;
  // The counter is an int because a byte could never reach 256.
  for (int value = 0; value < 256; ++value) all.push_back(value);
  ASSERT_TRUE(port_.Write(all));
  EXPECT_EQ(device_ ? device_->TakeWritten() : terminal_->Receive(all.size()), all);

  Queue(AsText(all));
  Bytes read(all.size());
  port_.Read(read);
  EXPECT_EQ(read, all);
}

TEST_P(PortTest, AnEventIsKeptUntilItIsAskedForAndAPurgeEmptiesTheQueue) {
  EXPECT_FALSE(port_.WaitForCharacter()) << "no mask";
  port_.SetEventMask(EV_RXCHAR);
  // The characters arrive before anyone waits, and the wait must still succeed.
  Queue("abc");
  EXPECT_TRUE(port_.WaitForCharacter());
  port_.Purge();
  EXPECT_EQ(port_.QueryStatus()->bytes_waiting, 0u);
}

TEST_P(PortTest, ClosingWakesItsWaitersAndLetsOthersOpenIt) {
  SerialPort rival;
  // COM9 is already open and a port has one holder at a time; the name's case makes no difference.
  // COM2 has no far end here.
  EXPECT_FALSE(rival.Open(u"com9:"));
  EXPECT_FALSE(rival.Open(u"COM2:"));

  // All zeros mean a read without any limit, so only Close can end the reader.
  port_.SetTimeouts({});
  port_.SetEventMask(EV_RXCHAR);
  const InBackground reader([&] { EXPECT_FALSE(port_.ReadByte()); });
  const InBackground waiter([&] { EXPECT_FALSE(port_.WaitForCharacter()); });
  Sleep(50);
  port_.Close();
  EXPECT_TRUE(rival.Open(u"com9:"));
}

TEST_P(PortTest, AnUnpluggedLineFailsWithoutSpinning) {
  port_.SetTimeouts({});
  InBackground reader([&] { EXPECT_FALSE(port_.ReadByte()); });
  Sleep(50);
  device_ ? device_->Unplug() : terminal_->Unplug();
  // The blocked read has to fail before the write is tried and processor time is measured.
  reader.Join();
  EXPECT_FALSE(port_.Write(Ascii("a")));

  // std::clock counts processor time, not waiting. A thread still polling the dead line during the
  // sleep would exceed the 50 ms allowed.
  const std::clock_t before = std::clock();
  Sleep(300);
  EXPECT_LT(std::clock() - before, CLOCKS_PER_SEC / 20);
}

using TtyTest = RealTimeTest;

TEST_F(TtyTest, TakesTheLineSettingsAndGivesUpAWriteThatNobodyReads) {
  const PseudoTerminal terminal(3);
  SerialPort port;
  ASSERT_TRUE(port.Open(u"COM3:"));
  DCB state = With8N1(*port.GetState(), 115200);
  state.StopBits = TWOSTOPBITS;
  ASSERT_TRUE(port.SetState(state));
  // A speed the line cannot take is refused, and the checks below still find 115200.
  EXPECT_FALSE(port.SetState(With8N1(state, 12345)));

  termios mode{};
  ASSERT_EQ(tcgetattr(terminal.descriptor(), &mode), 0);
  EXPECT_EQ(cfgetospeed(&mode), speed_t{B115200});
  EXPECT_TRUE(mode.c_cflag & CSTOPB);

  port.SetTimeouts({0, 0, 0, 0, 100});
  // Nobody reads, so a mebibyte cannot all fit in the terminal's buffers, and the constant write
  // timeout of 100 ms ends the call.
  EXPECT_FALSE(port.Write(Bytes(1 << 20)));
}

using ScriptedDeviceTest = TerminalTest;

TEST_F(ScriptedDeviceTest, TakesItsStepsInOrderBeforeItsStandingRules) {
  const auto device = ScriptedDevice::AttachTo(1);
  device->Always(Ascii("ab"), Ascii("-"));
  // The device sees "xabab" over two writes. The first "ab", split between them, takes this step,
  // whose "1" is due after 40 ms. The second meets the standing rule, whose "-" comes at once and
  // is therefore read first.
  device->Expect(Ascii("ab"), Ascii("1"), 40);
  SerialPort port;
  ASSERT_TRUE(port.Open(u"COM1:"));

  const Stopwatch stopwatch;
  port.Write(Ascii("xa"));
  EXPECT_FALSE(device->Finished());
  port.Write(Ascii("bab"));
  EXPECT_EQ(port.ReadByte(), '-');
  EXPECT_EQ(port.ReadByte(), '1');
  EXPECT_EQ(stopwatch.Elapsed(), 40u);
  EXPECT_TRUE(device->Finished());
}

}  // namespace
}  // namespace ov410::test
