#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <optional>

#include "common/event.h"
#include "common/lock.h"
#include "common/text.h"

namespace ov410::simulator {

// The 2D imager behind the stand-in for hhpImgrSdk. Any thread may use it at any time.
class Imager {
 public:
  struct Symbol {
    WideString text;
    WCHAR symbology_id = 0;
  };

  // How a capture ends: the event for the SDK's callback, and the barcode if there was one.
  struct Outcome {
    DWORD event = 0;
    std::optional<Symbol> symbol;
  };

  // Each of these ends one capture, the running one or a later one, in the order given.
  void Present(WideString text, WCHAR symbology_id);
  void EndWithoutBarcode(DWORD event);

  // Nothing if the time passes or `cancel` is signalled first.
  std::optional<Outcome> Capture(DWORD milliseconds, const Event& cancel);

  std::atomic<int> connections_to_refuse = 0;
  std::atomic<DWORD> power_mode = 0;
  std::atomic<int> configuration_writes = 0;

 private:
  void Add(Outcome outcome);

  CriticalSection lock_;
  std::deque<Outcome> outcomes_;
  Event has_outcome_{Event::kManualReset};
};

// The terminal's imager, with nothing in front of it at first.
Imager& TheImager();

}  // namespace ov410::simulator
