// The behaviour of one open port: its queue, time-outs and events.

#include "wince/src/port.h"

#include <algorithm>
#include <utility>

#include "wince/src/ports.h"

namespace wince {
namespace {

static_assert(sizeof(DCB) == 28);

constexpr std::size_t kReceiveQueueSize = 1 << 20;

control::PortSettings InitialSettings() {
  control::PortSettings settings{};
  settings.state.DCBlength = sizeof(DCB);
  settings.state.BaudRate = 9600;
  settings.state.fBinary = TRUE;
  settings.state.fDtrControl = DTR_CONTROL_ENABLE;
  settings.state.fRtsControl = RTS_CONTROL_ENABLE;
  settings.state.ByteSize = 8;
  settings.state.XonChar = 0x11;
  settings.state.XoffChar = 0x13;
  settings.timeouts.ReadIntervalTimeout = 250;
  settings.timeouts.ReadTotalTimeoutMultiplier = 10;
  settings.timeouts.ReadTotalTimeoutConstant = 100;
  return settings;
}

Time TotalDeadline(DWORD multiplier, DWORD constant, std::size_t size) {
  // Computed in 64 bits, since the product can exceed a DWORD. With the initial read time-outs, 20
  // bytes get 10 * 20 + 100 = 300 ms. A total of zero means no limit, not an instant one.
  const std::uint64_t total = std::uint64_t{multiplier} * size + constant;
  return total == 0 || total >= INFINITE ? kNever : DeadlineAfter(total);
}

// What COMMTIMEOUTS mean for one read.
struct ReadLimits {
  Time deadline;
  DWORD quiet_time;  // After the first byte, the longest pause between two.
};

ReadLimits LimitsOf(const COMMTIMEOUTS& timeouts, std::size_t size) {
  const DWORD interval = timeouts.ReadIntervalTimeout;
  const DWORD multiplier = timeouts.ReadTotalTimeoutMultiplier;
  const DWORD constant = timeouts.ReadTotalTimeoutConstant;
  // This combination asks for whatever has already arrived, without waiting.
  if (interval == MAXDWORD && multiplier == 0 && constant == 0) return {Now(), 0};
  // This one waits up to `constant` for a first byte; the quiet time of 0 then ends the read with
  // what is there.
  if (interval == MAXDWORD && multiplier == MAXDWORD && constant > 0 && constant < MAXDWORD) {
    return {DeadlineAfter(constant), 0};
  }
  return {TotalDeadline(multiplier, constant, size), interval == 0 ? INFINITE : interval};
}

}  // namespace

Port::Port(int number) : number_(number), settings_(InitialSettings()) {}

bool Port::Connect(std::unique_ptr<Transport> transport) {
  transport_ = std::move(transport);
  if (!transport_) return Fail<bool>(ERROR_FILE_NOT_FOUND);
  transport_->Configure(Settings().state);
  return true;
}

std::optional<DWORD> Port::Read(std::span<BYTE> buffer) {
  SystemLock lock;
  const ReadLimits limits = LimitsOf(settings_.timeouts, buffer.size());
  // A count, not a flag: each read compares it with its own starting value, so one purge ends all
  // the reads in progress, and nobody has to reset it for later ones.
  const unsigned aborts = read_aborts_;
  Time deadline = limits.deadline;
  std::size_t count = 0;
  // A read of no bytes returns at once, since the size is tested before the wait. A time-out ends
  // the loop and is no failure: the bytes so far are returned, even if there are none.
  while (count < buffer.size() && lock.WaitUntil(deadline, [&] {
    return !received_.empty() || end_reason_ != ERROR_SUCCESS || read_aborts_ != aborts;
  })) {
    if (read_aborts_ != aborts) return Fail(ERROR_OPERATION_ABORTED, std::nullopt);
    // The end is reported only when the queue is empty, so bytes received before a disconnection
    // can still be read.
    if (received_.empty() && end_reason_ != ERROR_SUCCESS) {
      if (count > 0) break;  // What arrived before the end is still good.
      return Fail(end_reason_, std::nullopt);
    }
    if (received_.empty()) continue;  // Purged, or taken by another reader.

    const std::size_t size = std::min(received_.size(), buffer.size() - count);
    std::copy_n(received_.begin(), size, buffer.begin() + count);
    received_.erase(received_.begin(), received_.begin() + size);
    count += size;
    // Each arrival restarts the quiet time, but never extends the read beyond its total limit.
    deadline = std::min(limits.deadline, DeadlineAfter(limits.quiet_time));
  }
  return count;
}

std::optional<DWORD> Port::Write(std::span<const BYTE> bytes) {
  // Settings() copies under the lock and lets go of it, so that the transport is called without
  // the system lock.
  const COMMTIMEOUTS timeouts = Settings().timeouts;
  const auto written =
      transport_->Write(bytes, TotalDeadline(timeouts.WriteTotalTimeoutMultiplier,
                                             timeouts.WriteTotalTimeoutConstant, bytes.size()));
  // Only a lost line is a failure. A write that runs out of time returns the smaller number of
  // bytes that went out.
  if (!written) SetLastError(ERROR_DEVICE_NOT_CONNECTED);
  return written;
}

void Port::OnClose() {
  // The order matters. Once the transport is closed it no longer calls Receive, so nothing refills
  // the queue cleared below, and the number is freed for another open only when the old line is
  // finished with. Setting the end reason last ends any Read or WaitForEvents still waiting.
  transport_->Close();
  ReleasePort(number_);
  const SystemLock lock;
  end_reason_ = ERROR_INVALID_HANDLE;
  received_.clear();
  events_ = 0;
}

control::PortSettings Port::Settings() const {
  const SystemLock lock;
  return settings_;
}

bool Port::SetState(const DCB& state) {
  const bool valid = state.BaudRate > 0 && state.ByteSize >= 5 && state.ByteSize <= 8 &&
                     state.Parity <= EVENPARITY &&
                     (state.StopBits == ONESTOPBIT || state.StopBits == TWOSTOPBITS);
  // The transport is asked before the settings are stored, so a refused state leaves the old one
  // in force.
  if (!valid || !transport_->Configure(state)) return Fail<bool>(ERROR_INVALID_PARAMETER);
  const SystemLock lock;
  settings_.state = state;
  return true;
}

void Port::SetTimeouts(const COMMTIMEOUTS& timeouts) {
  const SystemLock lock;
  settings_.timeouts = timeouts;
}

void Port::SetEventMask(DWORD events) {
  const SystemLock lock;
  settings_.event_mask = events;
  events_ = 0;
  // Lets a WaitForEvents in progress return: it succeeds with no events.
  ++mask_changes_;
}

bool Port::WaitForEvents(DWORD& events) {
  events = 0;
  SystemLock lock;
  if (settings_.event_mask == 0) return Fail<bool>(ERROR_INVALID_PARAMETER);
  const unsigned changes = mask_changes_;
  lock.WaitUntil(kNever, [&] {
    if (mask_changes_ != changes) return true;
    // Taking the events clears them, so each is reported to one wait only.
    events = std::exchange(events_, 0);
    return events != 0 || end_reason_ != ERROR_SUCCESS;
  });
  // A changed mask gives success with `events` at 0; the end of the port gives failure unless
  // events were still pending.
  return events != 0 || end_reason_ == ERROR_SUCCESS || Fail<bool>(end_reason_);
}

void Port::Purge(DWORD actions) {
  transport_->Purge(actions);
  const SystemLock lock;
  if (actions & PURGE_RXCLEAR) received_.clear();
  if (actions & PURGE_RXABORT) ++read_aborts_;
}

DWORD Port::TakeErrors(COMSTAT& status) {
  const SystemLock lock;
  status = {};
  status.cbInQue = received_.size();
  return std::exchange(line_errors_, 0);
}

void Port::Receive(std::span<const BYTE> bytes) {
  const SystemLock lock;
  // The queue never exceeds its limit, so the subtraction cannot wrap. The oldest bytes win: with
  // 1048570 queued, 10 new ones leave room for 6, and the last 4 are lost and reported as
  // CE_RXOVER.
  const auto kept = bytes.first(std::min(bytes.size(), kReceiveQueueSize - received_.size()));
  if (kept.size() < bytes.size()) line_errors_ |= CE_RXOVER;
  received_.insert(received_.end(), kept.begin(), kept.end());
  // The mask applies on arrival: bytes that come while EV_RXCHAR is not in it raise no event
  // later.
  if (!bytes.empty()) events_ |= settings_.event_mask & EV_RXCHAR;
}

void Port::RaiseErrors(DWORD errors) {
  const SystemLock lock;
  line_errors_ |= errors;
}

void Port::Disconnect() {
  const SystemLock lock;
  // Unlike OnClose, this keeps the received bytes, for Read to hand out before it fails.
  end_reason_ = ERROR_DEVICE_NOT_CONNECTED;
}

}  // namespace wince
