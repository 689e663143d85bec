#include "platform/keys/rf_key.h"

#include <memory>

#include "common/event.h"

namespace ov410::platform {

DWORD RfKeyWatch::Start() {
  const auto key = std::make_shared<const Event>(Event::kAutoReset, TEXT("RFKeyEvent"));
  const DWORD creation = GetLastError();
  if (!key->handle()) return creation;

  const bool started = AddThread().Start([key](const StopSignal& stop) {
    while (stop.WaitFor(key->handle()) == WAIT_OBJECT_0) {
      MessageBoxW(nullptr, TEXT("RFIntrEvent"), nullptr, MB_OK);
    }
  });
  if (!started) return ERROR_NOT_ENOUGH_MEMORY;
  if (creation != ERROR_ALREADY_EXISTS) return creation;
  return MessageBoxW(nullptr, TEXT("ERROR_ALREADY_EXISTS"), nullptr, MB_OK);
}

WorkerThread& RfKeyWatch::AddThread() {
  const Lock lock(lock_);
  return threads_.emplace_back();
}

}  // namespace ov410::platform
