#pragma once

#include <atomic>

#include "platform/scanners/engine_lines.h"

namespace ov410::platform {

// What the application has asked of the 1D engine, for the read thread of either kind to see.
struct ScanRequest {
  // In this order, so that a scan that starts meanwhile does not have its trigger released.
  void End() {
    ReleaseTrigger();
    triggered = false;
  }

  std::atomic<bool> triggered = false;
  std::atomic<bool> key_emulation = false;
};

}  // namespace ov410::platform
