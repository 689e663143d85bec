#include "uhfmodule/continuous_inventory.h"

#include <algorithm>

namespace ov410::uhfmodule {

bool ContinuousInventory::BeginReadTag() {
  log_.Log("[BeginReadTag]:");
  if (reading_) return log_.LogOutcome(false);
  reading_ = true;
  settings_.SetInventoryRegisters();
  link_.StartCommand(Command::kInventory);
  return log_.LogOutcome(true);
}

bool ContinuousInventory::FinishReadTag() {
  log_.Log("[FinishReadTag]:");
  if (!reading_) return log_.LogOutcome(false);
  reading_ = false;
  link_.SendControl(Control::kAbort);
  settings_.SetPowerSave(true);
  window_.StopTimer(InstanceWindow::kInventoryTimer);
  return log_.LogOutcome(true);
}

bool ContinuousInventory::SetCallback(InventoryCallback callback, void* context) {
  if (!callback) return false;
  callback_ = callback;
  context_ = context;
  return true;
}

void ContinuousInventory::OnTag(const ModulePacket& packet) {
  const ByteView id = packet.data();
  if (!callback_) {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    table_.InsertTag(id, now.QuadPart);
    return;
  }

  // This call keeps its own hold on the bytes, for the callback may let the next tag through.
  const auto tag = last_tag_ = std::make_shared<Bytes>(id.begin(), id.end());
  tag->push_back(packet.trailing_byte());
  const bool go_on = [&, callback = callback_, context = context_] {
    const Unlock unlock(lock_);
    return callback(static_cast<int>(id.size()), tag->data(), context) != 0;
  }();
  if (!go_on) FinishReadTag();
}

void ContinuousInventory::OnCommandEnd(Command command) {
  if (!reading_) return;
  if (command == Command::kInventory) settings_.AlternateTarget();
  window_.StartTimer(InstanceWindow::kInventoryTimer, std::max(interval_, 0));
}

void ContinuousInventory::OnIntervalOver() {
  if (reading_) link_.StartCommand(Command::kInventory);
  window_.StopTimer(InstanceWindow::kInventoryTimer);
}

}  // namespace ov410::uhfmodule
