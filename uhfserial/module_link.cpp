#include "uhfserial/module_link.h"

#include <ov410/ov410uhf.h>

#include <utility>

#include "common/text.h"
#include "uhfserial/module_port.h"

namespace ov410::uhfserial {
namespace {

constexpr DWORD kWakeTime = 50;

static_assert(Reply::kMaxText < OV410UHF_TEXT_CAPACITY);

void Announce(HWND window, Reply::Kind kind) {
  switch (kind) {
    case Reply::kReady:
      PostMessageW(window, UHF_MSG_READY, 1, 1);
      break;
    case Reply::kText:
      PostMessageW(window, UHF_MSG_DATA, 1, 0);
      break;
    case Reply::kLongData:
      PostMessageW(window, UHF_MSG_LONGDATA, 0, 1);
      break;
    case Reply::kResult:
      PostMessageW(window, UHF_MSG_RESULT, 1, 1);
      break;
    case Reply::kUnknown:
      break;
  }
}

}  // namespace

bool ModuleLink::Open() {
  if (IsOpen()) return false;
  if (OpenModulePort(port_) &&
      reader_.Start([this](const StopSignal& stop) { UhfReaderThread(stop); })) {
    return true;
  }
  port_.Close();
  return false;
}

void ModuleLink::Close() {
  reader_.RequestStop();
  port_.Close();
  reader_.Join();
  const Lock lock(lock_);
  collector_.Reset();
}

void ModuleLink::WakeModule() {
  DiscardQueues();
  Write(kWakeByte);
  WaitReadyMessage();
  DiscardQueues();
}

// The module's answer to the wake byte is of no use to the application, so it is taken back.
void ModuleLink::WaitReadyMessage() {
  Sleep(kWakeTime);
  const HWND window = window_;
  MSG message;
  const auto peek = [&](UINT removal) {
    return PeekMessageW(&message, window, UHF_MSG_READY, UHF_MSG_READY, removal);
  };
  // A quit request passes every filter, hence the look before taking.
  if (window && peek(PM_NOREMOVE) && message.message == UHF_MSG_READY) peek(PM_REMOVE);
}

void ModuleLink::PostResultText(std::string_view text) {
  Deliver({Reply::kResult, std::string(text)});
}

WideString ModuleLink::PeekResult() const {
  const Lock lock(lock_);
  return result_;
}

WideString ModuleLink::TakeResult() {
  const Lock lock(lock_);
  return std::exchange(result_, {});
}

void ModuleLink::ForgetInput() {
  const Lock lock(lock_);
  collector_.Reset();
  result_.clear();
}

void ModuleLink::UhfReaderThread(const StopSignal& stop) {
  std::uint8_t byte = 0;
  while (!stop.Requested()) {
    if (port_.ReadArriving({&byte, 1}, stop)) {
      Receive(byte);
    } else if (!stop.Requested()) {
      // What was collected is broken; the port is tried again once it gives a byte.
      ForgetInput();
      while (stop.Sleep(kPauseAfterFailure) && !port_.ReadArriving({&byte, 1}, stop)) {
      }
      if (!stop.Requested()) Receive(byte);
    }
  }
}

void ModuleLink::Receive(std::uint8_t byte) {
  {
    const Lock lock(lock_);
    collector_.Add(byte);
  }
  for (;;) {
    Reply reply;
    {
      const Lock lock(lock_);
      const auto frame = collector_.Next();
      if (!frame) return;
      reply = ParseReply(*frame);
      Deliver(reply);
    }
    // Lets the application fetch this tag before the next one replaces it.
    if (reply.kind == Reply::kLongData) Sleep(0);
  }
}

void ModuleLink::Deliver(const Reply& reply) {
  const Lock lock(lock_);
  result_ = ToWide(reply.text);
  Announce(window_, reply.kind);
}

}  // namespace ov410::uhfserial
