// The serial UHF module's reports, as a UART without a FIFO delivers them: one byte at a time at
// 115200 baud, each in a write of its own to a pseudo-terminal. The kit's CPU time for each byte,
// from the terminal to the application's message, is held against a plain loop that reads the same
// bytes from a pseudo-terminal of the same kind in the same run, and every report must reach the
// application. The loop gathers the bytes as the kit's port does: it waits in poll() for the first,
// and then reads what has come each time the line has been quiet for four characters' time, until
// it holds 14 bytes or a read finds nothing more.
//
// The two take turns, round after round, and each keeps its best round.

#include <fcntl.h>
#include <ov410/ov410uhf.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/bytes.h"

namespace {

using namespace ov410;

constexpr int kReports = 200;
constexpr int kRounds = 16;
constexpr double kMostTimesPlain = 2.5;
constexpr long kNanosecondsPerByte = 1'000'000'000L * 10 / 115'200;  // A start, 8 data, a stop bit.

const Bytes kWake{0x00};
const Bytes kPing{0x7E, 0x02, 0x90, 0x90, 0x7D};
const Bytes kVersionQuery{0x7E, 0x03, 0x6D, 0x76, 0x1B, 0x7D};
const Bytes kVersion{0x7E, 0x05, 'n', 'v', '8', '3', 0x13, 0x7D};
// A tag's EPC, 17 bytes.
const Bytes kReport{0x7E, 0x0E, 0xA0, '1', '0', '0', '0',  'A', 'A',
                    'A',  'A',  '0',  '0', '0', '1', 0xA0, 0x7D};

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

double ThreadSeconds() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }
double ProcessSeconds() { return Seconds(CLOCK_PROCESS_CPUTIME_ID); }

// A pseudo-terminal in raw mode: the device plays at `far_end`, the host opens `path`.
struct Terminal {
  Terminal() {
    termios mode{};
    cfmakeraw(&mode);
    if (openpty(&far_end, &near_end, nullptr, &mode, nullptr) != 0) std::abort();
    path = ptsname(far_end);
  }
  ~Terminal() {
    close(far_end);
    close(near_end);
  }
  int far_end = -1;
  int near_end = -1;  // Kept open, so that the far end never sees a hang-up.
  std::string path;
};

// Writes the reports one byte a write, each at its time on the line. Gives this thread's time.
double PlayReports(int far_end) {
  const double start = ThreadSeconds();
  timespec due{};
  clock_gettime(CLOCK_MONOTONIC, &due);
  for (int report = 0; report < kReports; ++report) {
    for (const std::uint8_t byte : kReport) {
      due.tv_nsec += kNanosecondsPerByte;
      if (due.tv_nsec >= 1'000'000'000L) due.tv_nsec -= 1'000'000'000L, ++due.tv_sec;
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
      if (write(far_end, &byte, 1) != 1) std::abort();
    }
  }
  return ThreadSeconds() - start;
}

// The plain loop's time for each byte.
double PlainLoop() {
  constexpr std::size_t kTriggerLevel = 14;
  constexpr timespec kQuietTime{.tv_sec = 0, .tv_nsec = 4 * kNanosecondsPerByte};
  Terminal terminal;
  const int line = open(terminal.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  const std::size_t total = kReports * kReport.size();
  double reading = 0;
  std::thread reader([&] {
    const double start = ThreadSeconds();
    std::size_t count = 0;
    std::uint8_t buffer[4096];
    std::size_t gathered = 0;
    pollfd readable{line, POLLIN, 0};
    while (count + gathered < total) {
      if (gathered == 0) {
        if (poll(&readable, 1, 1000) != 1) break;
      } else {
        nanosleep(&kQuietTime, nullptr);
      }
      const ssize_t size = read(line, buffer + gathered, sizeof buffer - gathered);
      if (size > 0) gathered += size;
      if (size <= 0 || gathered >= kTriggerLevel) {
        count += std::exchange(gathered, 0);
      }
    }
    count += gathered;
    reading = count == total ? ThreadSeconds() - start : std::numeric_limits<double>::infinity();
  });
  PlayReports(terminal.far_end);
  reader.join();
  close(line);
  return reading / total;
}

std::atomic<int> reports_delivered = 0;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == UHF_MSG_LONGDATA) ++reports_delivered;
  return DefWindowProcW(window, message, wparam, lparam);
}

// Answers the wake byte and the version query, until told to stop.
class Module {
 public:
  explicit Module(int far_end) : far_end_(far_end), thread_([this] { Answer(); }) {}
  ~Module() {
    stop_ = true;
    thread_.join();
  }

 private:
  void Answer() {
    Bytes heard;
    pollfd readable{far_end_, POLLIN, 0};
    while (!stop_) {
      std::uint8_t buffer[256];
      if (poll(&readable, 1, 10) != 1) continue;
      const ssize_t size = read(far_end_, buffer, sizeof buffer);
      for (ssize_t i = 0; i < size; ++i) {
        heard.push_back(buffer[i]);
        const auto ends_with = [&heard](const Bytes& bytes) {
          return heard.size() >= bytes.size() &&
                 std::equal(bytes.begin(), bytes.end(), heard.end() - bytes.size());
        };
        if (ends_with(kVersionQuery)) {
          Send(kVersion);
          heard.clear();
        } else if (heard.size() == 1 && heard[0] == 0x00) {
          Send(kPing);
          heard.clear();
        }
      }
    }
  }

  void Send(const Bytes& bytes) {
    if (write(far_end_, bytes.data(), bytes.size()) != std::ssize(bytes)) std::abort();
  }

  const int far_end_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

// The kit's time for each byte: the whole process's, but for the module's own. False in `complete`
// unless every report reached the window.
double KitLoop(HWND window, const Terminal& terminal, bool& complete) {
  reports_delivered = 0;
  double playing = 0;
  const double start = ProcessSeconds();
  std::thread player([&] { playing = PlayReports(terminal.far_end); });
  const DWORD deadline = GetTickCount() + 10'000;
  MSG message;
  while (reports_delivered < kReports && GetTickCount() < deadline) {
    MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  player.join();
  const double seconds = ProcessSeconds() - start - playing;
  complete = reports_delivered == kReports;
  return seconds / (kReports * kReport.size());
}

}  // namespace

int main() {
  Terminal terminal;
  setenv("TERMINAL_COM9", terminal.path.c_str(), true);
  const Module module(terminal.far_end);

  WNDCLASSW window_class{};
  window_class.lpfnWndProc = Procedure;
  window_class.lpszClassName = u"SerialBytes";
  RegisterClassW(&window_class);
  const HWND window =
      CreateWindowExW(0, u"SerialBytes", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  OV410UHF_HWND(window);
  if (OV410UHF_Open() != 1) {
    std::fprintf(stderr, "OV410UHF did not open on the pseudo-terminal.\n");
    return EXIT_FAILURE;
  }
  // Whatever the opening posted.
  MSG message;
  Sleep(100);
  while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) DispatchMessageW(&message);

  double kit = std::numeric_limits<double>::infinity();
  double plain = std::numeric_limits<double>::infinity();
  bool every_report = true;
  for (int round = 0; round < kRounds; ++round) {
    bool complete = false;
    if (round % 2 == 0) {
      kit = std::min(kit, KitLoop(window, terminal, complete));
      plain = std::min(plain, PlainLoop());
    } else {
      plain = std::min(plain, PlainLoop());
      kit = std::min(kit, KitLoop(window, terminal, complete));
    }
    every_report &= complete;
  }
  OV410UHF_Close();

  const double times = kit / plain;
  std::printf(
      "Serial UHF module, one byte a write at 115200 baud: the kit takes %.2f us of CPU a byte, a "
      "plain loop that gathers as its port does %.2f us, %.2f times as much (at most %.1f); %s "
      "report reached the application.\n",
      1e6 * kit, 1e6 * plain, times, kMostTimesPlain, every_report ? "every" : "NOT every");
  return every_report && times <= kMostTimesPlain ? EXIT_SUCCESS : EXIT_FAILURE;
}
