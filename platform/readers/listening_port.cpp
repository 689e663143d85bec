#include "platform/readers/listening_port.h"

#include <utility>

#include "common/stopwatch.h"

namespace ov410::platform {

ListeningPort::ListeningPort(CriticalSection& lock, Listener listener)
    : lock_(lock), listener_(std::move(listener)) {}

ListeningPort::SetUp ListeningPort::Open(const WCHAR* name, DWORD baud_rate, void (*adjust)(DCB&),
                                         Carrying carrying) {
  Close();
  if (!port_.Open(name)) return SetUp::kNoPort;
  const bool any_byte = carrying == Carrying::kAnyByte;
  if (!port_.SetTimeouts(any_byte ? WithWriteLimit(kReadWhatComes, baud_rate) : kReadWhatComes)) {
    return SetUp::kNoTimeouts;
  }
  auto state = port_.GetState();
  if (!state) return SetUp::kNoState;
  if (adjust) adjust(*state);
  if (any_byte) *state = PassingEveryByte(*state);
  const bool applied = port_.SetState(With8N1(*state, baud_rate));

  port_.SetEventMask(EV_RXCHAR);
  {
    const Lock lock(lock_);
    port_.Purge();
    listener_.on_open();
  }
  if (!thread_.Start([this](const StopSignal& stop) { Listen(stop); })) return SetUp::kNoThread;
  return applied ? SetUp::kDone : SetUp::kStateRefused;
}

void ListeningPort::Close() {
  HangUp();
  thread_.Join();
}

void ListeningPort::HangUp() {
  StopListening();
  port_.Close();
}

void ListeningPort::Purge() {
  const Lock lock(lock_);
  purging_ = true;
  if (reading_) {
    // A read that waits for a silent device ends at once, where the system can end it. The thread
    // may have been entering it just then, so it is ended again once the thread has had a moment.
    port_.Purge(PURGE_RXABORT);
    Sleep(0);
    port_.Purge(PURGE_RXABORT);
  }
  const Lock taking(taking_);
  ++purges_;
  port_.Purge();
  purging_ = false;
}

ListeningPort::Sequel ListeningPort::AwaitNextEvent() {
  return [this](const StopSignal& stop) {
    // The bytes that are there now wait for the next to come, and are then handled first.
    TakeWaiting();
    TakeArriving(stop);
  };
}

void ListeningPort::Listen(const StopSignal& stop) {
  while (!stop.Requested()) {
    if (held_.empty() && !TakeArriving(stop)) {
      if (stop.Requested() || !stop.Sleep(kPauseAfterFailure)) break;

      // What has come in during the pause is the rest of the broken answer.
      const Lock lock(lock_);
      port_.Purge(PURGE_RXCLEAR);
      listener_.on_failure();
      continue;
    }
    const Held taken = held_.front();
    held_.pop_front();
    Sequel sequel;
    {
      const Lock lock(lock_);
      if (stop.Requested()) break;
      if (taken.purges != purges_) continue;  // It came before that purge.
      sequel = listener_.on_byte(lock, taken.byte);
    }
    if (sequel) sequel(stop);
  }
  held_.clear();
  const Lock lock(lock_);
  listener_.on_end();
}

// Gives false if the port fails or the thread is to stop.
bool ListeningPort::TakeArriving(const StopSignal& stop) {
  std::uint8_t byte = 0;
  while (!stop.Requested()) {
    if (purging_) {
      const Lock wait(lock_);  // The purge holds it until it is done.
      continue;
    }
    const Stopwatch read_time;
    {
      const Lock taking(taking_);
      reading_ = true;  // Before the look at `purging_`, so that a purge sees one or the other.
      if (purging_) {
        reading_ = false;
        continue;
      }
      const auto read = port_.Read({&byte, 1});
      reading_ = false;
      if (read && !read->empty()) {
        Hold(*read);
        return true;
      }
      if (purging_) continue;  // The purge has ended the read.
      if (!read) return false;
    }
    PauseIfTheReadDidNotWait(read_time, stop);
  }
  return false;
}

void ListeningPort::TakeWaiting() {
  const Lock taking(taking_);
  if (const auto status = port_.QueryStatus(); status && status->bytes_waiting > 0) {
    Bytes there(status->bytes_waiting);
    if (const auto read = port_.Read(there)) Hold(*read);
  }
}

// With `taking_` held.
void ListeningPort::Hold(ByteView bytes) {
  for (const std::uint8_t byte : bytes) held_.push_back({byte, purges_});
}

}  // namespace ov410::platform
