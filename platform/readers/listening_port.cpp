#include "platform/readers/listening_port.h"

#include <utility>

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
  ++purges_;
  port_.Purge();
}

ListeningPort::Sequel ListeningPort::AwaitNextEvent() {
  return [this](const StopSignal& stop) {
    // The bytes that are there now wait for the next to come, and are then handled first.
    if (const auto status = port_.QueryStatus(); status && status->bytes_waiting > 0) {
      Bytes there(status->bytes_waiting);
      if (const auto read = port_.Read(there)) Hold(*read);
    }
    std::uint8_t next = 0;
    if (port_.ReadArriving({&next, 1}, stop)) Hold({&next, 1});
  };
}

void ListeningPort::Hold(ByteView bytes) {
  const unsigned purges = purges_;
  for (const std::uint8_t byte : bytes) held_.push_back({byte, purges});
}

void ListeningPort::Listen(const StopSignal& stop) {
  while (!stop.Requested()) {
    std::uint8_t byte = 0;
    if (held_.empty() && port_.ReadArriving({&byte, 1}, stop)) Hold({&byte, 1});
    if (!held_.empty()) {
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
      continue;
    }
    if (stop.Requested() || !stop.Sleep(kPauseAfterFailure)) break;

    // What has come in during the pause is the rest of the broken answer.
    const Lock lock(lock_);
    port_.Purge(PURGE_RXCLEAR);
    listener_.on_failure();
  }
  held_.clear();
  const Lock lock(lock_);
  listener_.on_end();
}

}  // namespace ov410::platform
