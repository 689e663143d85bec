// A real serial line behind a port.

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "wince/src/descriptor.h"
#include "wince/src/port.h"

namespace wince {
namespace {

std::optional<speed_t> SpeedOf(DWORD baud_rate) {
  static constexpr std::pair<DWORD, speed_t> kSpeeds[] = {
      {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},   {4800, B4800},
      {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600}, {115200, B115200},
      {230400, B230400}, {460800, B460800}, {921600, B921600},
  };
  for (const auto& [rate, speed] : kSpeeds) {
    if (rate == baud_rate) return speed;
  }
  return std::nullopt;
}

int PollTimeout(Time deadline) {
  if (deadline == kNever) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Now()).count();
  return std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max());
}

// Bytes that arrive one at a time are handed to the port together, as a UART's FIFO hands them to
// its driver: once as many have gathered as its trigger level, or once the line has been quiet for
// four characters' time (or the longest wait here, if that is shorter). While it holds bytes, the
// receiver looks at the line once in that time, not at each byte. So neither it nor the port's
// reader wakes for each byte of a run.
constexpr std::size_t kTriggerLevel = 14;
constexpr int kQuietCharacters = 4;
constexpr std::chrono::microseconds kLongestQuietWait{1000};

std::chrono::microseconds QuietTimeAt(DWORD baud_rate) {
  constexpr int kBitsPerCharacter = 10;  // With a start bit and a stop bit.
  const auto quiet = std::chrono::microseconds(std::int64_t{1'000'000} * kBitsPerCharacter *
                                               kQuietCharacters / std::max<DWORD>(baud_rate, 1));
  return std::min(quiet, kLongestQuietWait);
}

class Tty final : public Transport {
 public:
  Tty(Descriptor line, Descriptor closing, Port& port)
      : line_(std::move(line)), closing_(std::move(closing)), port_(port) {}

  bool Configure(const DCB& state) override {
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    const auto speed = SpeedOf(state.BaudRate);
    termios mode{};
    if (!speed || tcgetattr(line_.get(), &mode) != 0) return false;

    cfmakeraw(&mode);
    mode.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    mode.c_cflag |= CLOCAL | CREAD | kSizes[state.ByteSize - 5];
    if (state.Parity != NOPARITY) mode.c_cflag |= PARENB;
    if (state.Parity == ODDPARITY) mode.c_cflag |= PARODD;
    if (state.StopBits == TWOSTOPBITS) mode.c_cflag |= CSTOPB;
    if (state.fOutxCtsFlow) mode.c_cflag |= CRTSCTS;
    mode.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    if (state.fOutX) mode.c_iflag |= IXON;
    if (state.fInX) mode.c_iflag |= IXOFF;
    if (state.fParity) mode.c_iflag |= INPCK;
    mode.c_cc[VSTART] = state.XonChar;
    mode.c_cc[VSTOP] = state.XoffChar;
    if (cfsetspeed(&mode, *speed) != 0 || tcsetattr(line_.get(), TCSANOW, &mode) != 0) return false;
    quiet_time_ = QuietTimeAt(state.BaudRate);

    SetModemLine(TIOCM_DTR, state.fDtrControl != DTR_CONTROL_DISABLE);
    SetModemLine(TIOCM_RTS, state.fRtsControl != RTS_CONTROL_DISABLE);
    return true;
  }

  std::optional<DWORD> Write(std::span<const BYTE> bytes, Time deadline) override {
    std::size_t count = 0;
    while (count < bytes.size()) {
      const Readiness readiness = Await(POLLOUT, deadline);
      if (readiness == Readiness::kTimedOut) break;
      if (readiness == Readiness::kEnded) return std::nullopt;
      const ssize_t size = write(line_.get(), &bytes[count], bytes.size() - count);
      if (size < 0 && errno != EAGAIN && errno != EINTR) return std::nullopt;
      count += std::max<ssize_t>(size, 0);
    }
    return count;
  }

  // Only input is discarded. A write returns while its bytes are still in the host's queue, where
  // the terminal's driver would have sent them, and callers rely on those going out.
  void Purge(DWORD actions) override {
    if (actions & PURGE_RXCLEAR) {
      // What the receiver has gathered goes too. The port empties its queue after this.
      const std::lock_guard lock(handing_over_);
      ++purges_;
      tcflush(line_.get(), TCIFLUSH);
    }
  }

  void Close() override {
    eventfd_write(closing_.get(), 1);
    receiver_.join();
    flock(line_.get(), LOCK_UN);  // The descriptor stays until the last call on the port is over.
  }

 private:
  enum class Readiness { kReady, kTimedOut, kEnded };

  // A pseudo-terminal has no modem lines, so failure is not an error.
  void SetModemLine(int modem_line, bool high) {
    ioctl(line_.get(), high ? TIOCMBIS : TIOCMBIC, &modem_line);
  }

  Readiness Await(short event, Time deadline) const {
    std::array<pollfd, 2> watched{{{line_.get(), event, 0}, {closing_.get(), POLLIN, 0}}};
    const int ready =
        TEMP_FAILURE_RETRY(poll(watched.data(), watched.size(), PollTimeout(deadline)));
    if (ready == 0) return Readiness::kTimedOut;
    return (watched[0].revents & event) && !watched[1].revents ? Readiness::kReady
                                                               : Readiness::kEnded;
  }

  // Whether the port is closed before `wait` has passed.
  bool ClosedWithin(std::chrono::nanoseconds wait) const {
    pollfd closing{closing_.get(), POLLIN, 0};
    const timespec timeout{.tv_sec = 0, .tv_nsec = static_cast<long>(wait.count())};
    return TEMP_FAILURE_RETRY(ppoll(&closing, 1, &timeout, nullptr)) != 0;
  }

  void ReceiveUntilTheEnd() {
    std::array<BYTE, 4096> buffer;
    std::size_t gathered = 0;
    unsigned purges = 0;  // As `purges_` begins.
    // What was gathered before a purge is not handed over. A purge comes wholly before or after a
    // read, and before or after a hand-over, so no byte from before it gets past.
    const auto purged = [&] { return std::exchange(purges, purges_) != purges_; };
    const auto hand_over = [&] {
      const std::lock_guard lock(handing_over_);
      if (gathered > 0 && !purged()) port_.Receive(std::span(buffer).first(gathered));
      gathered = 0;
    };
    for (;;) {
      if (gathered == 0) {
        if (Await(POLLIN, kNever) != Readiness::kReady) break;
      } else if (ClosedWithin(quiet_time_.load())) {
        break;  // With bytes held, more are let come for the quiet time, without a wake for each.
      }
      std::unique_lock lock(handing_over_);
      const ssize_t size = read(line_.get(), buffer.data() + gathered, buffer.size() - gathered);
      if (size < 0 && errno == EAGAIN) {
        lock.unlock();
        hand_over();  // The line has been quiet.
        continue;
      }
      if (size < 0 && errno == EINTR) continue;
      if (size <= 0) break;
      if (purged()) {
        std::copy_n(buffer.begin() + gathered, size, buffer.begin());
        gathered = 0;
      }
      lock.unlock();
      gathered += size;
      if (gathered >= kTriggerLevel) hand_over();
    }
    hand_over();
    port_.Disconnect();
  }

  const Descriptor line_;
  const Descriptor closing_;
  Port& port_;
  std::atomic<std::chrono::microseconds> quiet_time_{kLongestQuietWait};
  std::mutex handing_over_;
  unsigned purges_ = 0;  // Under `handing_over_`.
  std::thread receiver_{&Tty::ReceiveUntilTheEnd, this};
};

}  // namespace

std::unique_ptr<Transport> OpenTty(const char* path, Port& port) {
  Descriptor line(open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  Descriptor closing(eventfd(0, EFD_CLOEXEC));
  // The lock keeps other processes of the kit off the line.
  if (!line || !closing || !isatty(line.get()) || flock(line.get(), LOCK_EX | LOCK_NB) != 0) {
    return nullptr;
  }
  tcflush(line.get(), TCIFLUSH);  // What came while the port was closed is lost.
  return std::make_unique<Tty>(std::move(line), std::move(closing), port);
}

}  // namespace wince
