#pragma once

#include <ov410/kwan210lib.h>

#include <deque>
#include <memory>

#include "common/bytes.h"
#include "common/lock.h"
#include "uhfmodule/debug_log.h"
#include "uhfmodule/instance_window.h"
#include "uhfmodule/inventory_table.h"
#include "uhfmodule/module_link.h"
#include "uhfmodule/reader_settings.h"

namespace ov410::uhfmodule {

// Starts one inventory command after another, and takes the tags to the callback or the table.
class ContinuousInventory {
 public:
  ContinuousInventory(CriticalSection& lock, ModuleLink& link, ReaderSettings& settings,
                      InstanceWindow& window, DebugLog& log)
      : lock_(lock), link_(link), settings_(settings), window_(window), log_(log) {}

  // Each gives false if there is nothing to change. Neither waits for the module nor runs code of
  // the application, so another thread can restart the reading whatever the window's is doing.
  bool BeginReadTag();
  bool FinishReadTag();

  bool reading() const { return reading_; }
  void set_interval(int milliseconds) { interval_ = milliseconds; }
  bool SetCallback(InventoryCallback callback, void* context);
  InventoryTable& table() { return table_; }

  // Any packet from the module.
  void OnPacket();
  // A tag that another thread receives, in a wait of its own, waits for the window's thread.
  void OnTag(const ModulePacket& packet);
  void OnCommandEnd(Command command);
  void OnIntervalOver();

  // On the window's thread: gives the callback the tags that wait, one at a time and in order.
  void DeliverTags();

 private:
  void StartRound();
  void ArmWatchdog();

  CriticalSection& lock_;
  ModuleLink& link_;
  ReaderSettings& settings_;
  InstanceWindow& window_;
  DebugLog& log_;

  bool reading_ = false;
  bool in_round_ = false;  // A round has been started, and its end has not come.
  int interval_ = 0;
  InventoryCallback callback_ = nullptr;
  void* context_ = nullptr;
  std::deque<std::shared_ptr<Bytes>> tags_waiting_;  // Each with its byte more.
  bool delivering_ = false;
  bool delivery_posted_ = false;
  std::shared_ptr<Bytes> last_tag_;  // The application may look at it until the next one.
  InventoryTable table_;
};

}  // namespace ov410::uhfmodule
