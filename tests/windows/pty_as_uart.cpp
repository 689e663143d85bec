// Preloaded into the Wine processes of the checks that have a peer, it makes each pseudo-terminal
// that the peer puts behind a COM port behave toward Wine as a UART with a device attached. It
// changes two things, and only on a pseudo-terminal's slave side; every other call passes through.
//
// The modem lines. A pseudo-terminal has none, and Wine reads them each time it looks for a port's
// events, and gives up the wait when it cannot; once it can read them, it also sets DTR and RTS
// through them. The device's lines read as one keeps them that is powered and attached: DSR up
// (it is ready), CTS up (it takes data), CD up (the line is connected), RI down. Nothing changes
// them, so no event of theirs ever comes, as with such a device. DTR and RTS read as the host last
// set them on that terminal, and are up at first, as a UART's driver raises them on opening.
//
// The output flush. A UART's driver flushes only what it has not sent yet, and the system's serial
// write ends once its bytes are with the UART, so a purge after it takes none of them back. A
// pseudo-terminal has no output queue of its own: a write goes straight on to the far end, and a
// flush of the output takes back there what the peer has not read yet. So, with nothing of its own
// to drain, the output is left alone; the input is still flushed when asked.

#include <dlfcn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>

#include <cstdarg>
#include <cstdint>
#include <map>
#include <mutex>

namespace {

// The majors of the pseudo-terminals' slaves, /dev/pts/N.
constexpr unsigned kFirstSlaveMajor = 136;
constexpr unsigned kLastSlaveMajor = 143;

constexpr int kDeviceLines = TIOCM_DSR | TIOCM_CTS | TIOCM_CAR;
constexpr int kHostLines = TIOCM_DTR | TIOCM_RTS;

// The pseudo-terminal's device number, or 0 for any other file.
dev_t PseudoTerminal(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISCHR(status.st_mode)) return 0;
  const unsigned major_number = major(status.st_rdev);
  return major_number >= kFirstSlaveMajor && major_number <= kLastSlaveMajor ? status.st_rdev : 0;
}

// The host's lines of each terminal, which outlast its descriptors as a port's do.
class HostLines {
 public:
  int Get(dev_t terminal) {
    const std::lock_guard lock(mutex_);
    return lines_.try_emplace(terminal, kHostLines).first->second;
  }
  void Set(dev_t terminal, int lines) {
    const std::lock_guard lock(mutex_);
    lines_[terminal] = lines & kHostLines;
  }

 private:
  std::mutex mutex_;
  std::map<dev_t, int> lines_;
};

HostLines host_lines;

// TIOCMGET, TIOCMSET, TIOCMBIS or TIOCMBIC.
int ModemLines(dev_t terminal, unsigned long request, int* lines) {
  const int host = host_lines.Get(terminal);
  switch (request) {
    case TIOCMGET:
      *lines = kDeviceLines | host;
      return 0;
    case TIOCMSET:
      host_lines.Set(terminal, *lines);
      return 0;
    case TIOCMBIS:
      host_lines.Set(terminal, host | *lines);
      return 0;
    default:
      host_lines.Set(terminal, host & ~*lines);
      return 0;
  }
}

template <typename Function>
Function* Next(const char* name) {
  static_assert(sizeof(void*) == sizeof(Function*));
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

int RealIoctl(int descriptor, unsigned long request, void* argument) {
  static const auto real = Next<int(int, unsigned long, ...)>("ioctl");
  return real(descriptor, request, argument);
}

int RealTcflush(int descriptor, int queues) {
  static const auto real = Next<int(int, int)>("tcflush");
  return real(descriptor, queues);
}

// Flushes `queues` as a UART's driver would: of the output there is nothing left to flush.
int FlushOnPseudoTerminal(int descriptor, int queues) {
  if (queues != TCOFLUSH && queues != TCIOFLUSH) return RealTcflush(descriptor, queues);
  return queues == TCIOFLUSH ? RealTcflush(descriptor, TCIFLUSH) : 0;
}

}  // namespace

extern "C" {

int ioctl(int descriptor, unsigned long request, ...) noexcept {
  va_list arguments;
  va_start(arguments, request);
  void* const argument = va_arg(arguments, void*);
  va_end(arguments);

  switch (request) {
    case TIOCMGET:
    case TIOCMSET:
    case TIOCMBIS:
    case TIOCMBIC:
      if (const dev_t terminal = PseudoTerminal(descriptor)) {
        return ModemLines(terminal, request, static_cast<int*>(argument));
      }
      break;
    case TCFLSH:
      if (PseudoTerminal(descriptor)) {
        return FlushOnPseudoTerminal(descriptor,
                                     static_cast<int>(reinterpret_cast<std::intptr_t>(argument)));
      }
      break;
  }
  return RealIoctl(descriptor, request, argument);
}

int tcflush(int descriptor, int queues) noexcept {
  if (PseudoTerminal(descriptor)) return FlushOnPseudoTerminal(descriptor, queues);
  return RealTcflush(descriptor, queues);
}

}  // extern "C"
