#include "uhfmodule/continuous_inventory.h"

#include <algorithm>
#include <utility>

namespace ov410::uhfmodule {
namespace {

// In milliseconds. The module sends packets all through a round, and after its end nothing until
// the next command. So a round that it has been silent in for that long is over, though its end
// never came: cut on the line, not sent by a module that was reset or lost power, discarded by a
// register write, or taken for the response to a register read. The module has nothing more to
// send then, and starting the next round loses nothing.
constexpr UINT kLongestSilence = 2000;

}  // namespace

bool ContinuousInventory::BeginReadTag() {
  log_.Log("[BeginReadTag]:");
  if (reading_) return log_.LogOutcome(false);
  reading_ = true;
  settings_.SetInventoryRegisters();
  StartRound();
  return log_.LogOutcome(true);
}

bool ContinuousInventory::FinishReadTag() {
  log_.Log("[FinishReadTag]:");
  if (!reading_) return log_.LogOutcome(false);
  reading_ = in_round_ = false;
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

void ContinuousInventory::OnPacket() {
  if (in_round_) ArmWatchdog();  // The round goes on.
}

void ContinuousInventory::OnTag(const ModulePacket& packet) {
  const ByteView id = packet.data();
  if (!callback_) {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    table_.InsertTag(id, now.QuadPart);
    return;
  }

  const auto tag = std::make_shared<Bytes>(id.begin(), id.end());
  tag->push_back(packet.trailing_byte());
  tags_waiting_.push_back(tag);
  if (window_.IsOwnThread()) {
    DeliverTags();
  } else if (!std::exchange(delivery_posted_, true)) {
    PostMessageW(window_.handle(), InstanceWindow::kTagsWaitingMessage, 0, 0);
  }
}

void ContinuousInventory::DeliverTags() {
  delivery_posted_ = false;

  // A tag that comes while the callback runs, in a wait that it has called, waits its turn.
  if (std::exchange(delivering_, true)) return;
  while (callback_ && link_.IsOpen() && !tags_waiting_.empty()) {
    // Each call keeps its own hold on the bytes, for the callback may let the next tag through.
    const auto tag = last_tag_ = tags_waiting_.front();
    tags_waiting_.pop_front();
    const bool go_on = [&, callback = callback_, context = context_] {
      const Unlock unlock(lock_);
      return callback(static_cast<int>(tag->size() - 1), tag->data(), context) != 0;
    }();
    if (!go_on) FinishReadTag();
  }
  delivering_ = false;
}

void ContinuousInventory::OnCommandEnd(Command command) {
  if (!reading_) return;
  in_round_ = false;
  if (command == Command::kInventory) settings_.AlternateTarget();
  window_.StartTimer(InstanceWindow::kInventoryTimer, std::max(interval_, 0));
}

void ContinuousInventory::OnIntervalOver() {
  window_.StopTimer(InstanceWindow::kInventoryTimer);
  if (reading_) StartRound();
}

// A round may send for as long as it has tags to report, so it has no limit of its own: only the
// module's silence ends it unseen. The round's end replaces the watchdog with the reading interval.
void ContinuousInventory::StartRound() {
  link_.StartCommand(Command::kInventory);
  in_round_ = true;
  ArmWatchdog();
}

void ContinuousInventory::ArmWatchdog() {
  window_.StartTimer(InstanceWindow::kInventoryTimer, kLongestSilence);
}

}  // namespace ov410::uhfmodule
