#include "platform/readers/listening_port.h"

#include <utility>

namespace ov410::platform {

ListeningPort::ListeningPort(CriticalSection& lock, Listener listener)
    : lock_(lock), listener_(std::move(listener)) {}

ListeningPort::SetUp ListeningPort::Open(const WCHAR* name, DWORD baud_rate, void (*adjust)(DCB&)) {
  Close();
  if (!port_.Open(name)) return SetUp::kNoPort;
  if (!port_.SetTimeouts({})) return SetUp::kNoTimeouts;
  auto state = port_.GetState();
  if (!state) return SetUp::kNoState;
  if (adjust) adjust(*state);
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
  port_.Purge();
}

ListeningPort::Sequel ListeningPort::AwaitNextEvent() {
  return [this](const StopSignal&) { port_.WaitForCharacter(); };
}

void ListeningPort::Listen(const StopSignal& stop) {
  while (!stop.Requested()) {
    if (port_.WaitForCharacter() && HandleWaitingBytes(stop)) continue;
    if (!stop.Sleep(kPauseAfterFailure)) break;

    // What has come in during the pause is the rest of the broken answer.
    const Lock lock(lock_);
    port_.Purge(PURGE_RXCLEAR);
    listener_.on_failure();
  }
  const Lock lock(lock_);
  listener_.on_end();
}

// Gives false if the port fails or the thread is to stop.
bool ListeningPort::HandleWaitingBytes(const StopSignal& stop) {
  for (;;) {
    Sequel sequel;
    {
      const Lock lock(lock_);
      const auto status = port_.QueryStatus();
      if (!status || stop.Requested()) return false;
      if (status->bytes_waiting == 0) return true;
      const auto byte = port_.ReadByte();  // It is there, so this does not wait.
      if (!byte) return false;
      sequel = listener_.on_byte(lock, *byte);
    }
    if (sequel) sequel(stop);
  }
}

}  // namespace ov410::platform
