#pragma once

#include <windows.h>

#include "common/lock.h"
#include "uhfmodule/continuous_inventory.h"
#include "uhfmodule/debug_log.h"
#include "uhfmodule/instance_window.h"
#include "uhfmodule/module_link.h"
#include "uhfmodule/reader_settings.h"
#include "uhfmodule/tag_access.h"

namespace ov410::uhfmodule {

// The reader instance: a hidden dialog, and everything that its messages drive.
class ReaderDialog final : private ModuleLink::Listener {
 public:
  // `lock` is held in every call. `procedure` must bring the window's messages to OnMessage.
  ReaderDialog(CriticalSection& lock, DLGPROC procedure);

  bool Connect(const WCHAR* port_name);
  void Disconnect();
  void ReaderSoftReset();

  void OnMessage(UINT message, WPARAM wparam);

  InstanceWindow& window() { return window_; }
  DebugLog& log() { return log_; }
  ModuleLink& link() { return link_; }
  ReaderSettings& settings() { return settings_; }
  TagAccess& access() { return access_; }
  ContinuousInventory& inventory() { return inventory_; }

 private:
  void OnPacket() override { inventory_.OnPacket(); }
  void OnTag(const ModulePacket& packet) override { inventory_.OnTag(packet); }
  void OnCommandEnd(Command command) override { inventory_.OnCommandEnd(command); }
  void OnPowerResumed();

  InstanceWindow window_;
  DebugLog log_;
  ModuleLink link_;
  ReaderSettings settings_;
  TagAccess access_;
  ContinuousInventory inventory_;
};

}  // namespace ov410::uhfmodule
