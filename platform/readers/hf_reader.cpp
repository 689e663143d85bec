// The 13.56 MHz readers: opening, closing and stopping, and what the read thread does.

#include "platform/readers/hf_reader.h"

#include <ov410/ov410lib.h>

#include <utility>

#include "common/device/controls.h"
#include "common/text.h"
#include "platform/readers/module_slot.h"

namespace ov410::platform {
namespace {

// In milliseconds.
constexpr DWORD kRf3OffTime = 30;
constexpr DWORD kRf3StartUpTime = 100;

constexpr HfReport kRf3Stopped = {TEXT("RF Stop"), HfStatus::kProgress};
constexpr HfReport kRf3Locked = {TEXT("Lock Success"), HfStatus::kLocked};

void SwitchOffHandshakes(DCB& state) {
  state.fOutxCtsFlow = FALSE;
  state.fOutxDsrFlow = FALSE;
  state.fDsrSensitivity = FALSE;
}

bool WaitInFull(DWORD milliseconds) {
  Sleep(milliseconds);
  return true;
}

void ShowBox(const WCHAR* text) { MessageBoxW(nullptr, text, text, MB_OK); }

}  // namespace

HfReader::HfReader()
    : port_(lock_,
            {.on_byte = [this](const Lock& held, std::uint8_t byte) { return OnByte(held, byte); },
             .on_failure = [this] { state_.line.Clear(); },
             .on_open = [this] { state_.ClearTexts(); }}) {}

// ---- Opening and closing ----

bool HfReader::Open(const HfFamily& family) {
  using enum ListeningPort::SetUp;
  port_.Close();
  {
    const Lock lock(lock_);
    opened_family_ = &family;
    power_off_owed_ = false;
    state_.line.Clear();
  }
  SelectSlot();
  if (family.powered_at_open) SlotOn();

  const auto outcome = port_.Open(kSlotPort, family.baud_rate, SwitchOffHandshakes);
  if (outcome != kDone && outcome != kStateRefused) {
    ReportSetUp(family, outcome);
    return false;
  }
  if (family.stopped_at_open) Stop(family);
  return true;
}

void HfReader::ReportSetUp(const HfFamily& family, ListeningPort::SetUp outcome) {
  using enum ListeningPort::SetUp;
  const HfSetUpReports& reports = family.set_up;
  const WCHAR* text = outcome == kNoTimeouts ? reports.no_timeouts
                      : outcome == kNoState  ? reports.no_state
                                             : reports.no_port;
  if (text) PostAsStatus(family, {text, reports.status});
}

void HfReader::Close(const HfFamily& family) {
  Disconnect(family);
  VibratorOff();
}

void HfReader::Disconnect(const HfFamily& family) {
  {
    const Lock lock(lock_);
    Reset(lock, family.closes_to_uid_mode ? HfMode::kUid : HfMode::kIdle);
    power_off_owed_ = false;
    port_.StopListening();
    port_.Purge();
  }
  Settle();
  port_.Close();
  SlotOff();
}

// ---- Stopping ----

bool HfReader::Stop(const HfFamily& family) {
  switch (family.kind) {
    case HfFamily::kRf1:
      StopRf1();
      break;
    case HfFamily::kRf2:
      Disconnect(family);
      break;
    case HfFamily::kRf3:
      StopRf3();
      break;
    case HfFamily::kRf1Uhf:
      StopRf1Uhf();
      break;
    case HfFamily::kRfsUhf:
      return StopRfsUhf();
  }
  return true;
}

bool HfReader::StopIfBusy(const HfFamily& family) {
  {
    const Lock lock(lock_);
    if (!state_.busy) return false;
  }
  Stop(family);
  return true;
}

void HfReader::Abandon() {
  const Lock lock(lock_);
  Reset(lock, HfMode::kIdle);
}

void HfReader::Reset(const Lock& /*held*/, HfMode mode) {
  state_.Expect(mode);
  state_.busy = false;
  ++resets_;
}

void HfReader::StopRf1() {
  const Lock lock(lock_);
  Abandon();
  port_.Purge();
  SlotOff();
}

void HfReader::StopRf3() {
  {
    const Lock lock(lock_);
    const bool was_busy = state_.busy;
    Abandon();
    if (!was_busy) return;
  }
  RestartRf3(kRf3Stopped, WaitInFull);
}

void HfReader::FinishLock() {
  Abandon();
  port_.Purge();
  RestartRf3(kRf3Locked, WaitInFull);
}

// An RF3 reader has no command to stop it, only its power.
void HfReader::RestartRf3(const HfReport& report, const Wait& wait) {
  SlotOff();
  if (!wait(kRf3OffTime)) return;
  SlotOn();
  if (wait(kRf3StartUpTime)) PostAsStatus(kRf3, report);
}

// Being idle is all the pause that the read thread needs: it drops whatever comes.
void HfReader::StopRf1Uhf() {
  StopRf1();
  Settle();
  SlotOff();
}

bool HfReader::StopRfsUhf() {
  const Lock lock(lock_);
  Abandon();
  return port_.Write(AsBytes(kStopUidStream));
}

// ---- The read thread ----

HfReader::Sequel HfReader::OnByte(const Lock& held, std::uint8_t byte) {
  const HfReaction reaction = TakeAnswerByte(state_, opened_family_->dialect, byte);
  if (reaction.report) Post(*opened_family_, *reaction.report);
  return TakeStep(held, reaction.step);
}

HfReader::Sequel HfReader::TakeStep(const Lock& held, HfReaction::Step step) {
  const auto read_back = [this](const Lock& lock) {
    RequestBlocks(lock, HfMode::kReadBack, {state_.lock_block, 0});
  };
  switch (step) {
    case HfReaction::kListen:
      break;
    case HfReaction::kPurge:
      port_.Purge();
      break;
    case HfReaction::kPurgeAndEndExchange:
      port_.Purge();
      [[fallthrough]];
    case HfReaction::kEndExchange:
      EndExchange(held);
      break;
    case HfReaction::kRepeatLock:
      Abandon();
      return UnlessSuperseded(
          held, [this](const Wait& wait) { RestartRf3(kRf3Stopped, wait); },
          [this](const Lock& lock) { RequestLock(lock, state_.lock_block); });
    case HfReaction::kReadBack:
      read_back(held);
      break;
    case HfReaction::kAnnounceReadBack:
      Abandon();
      return [](const StopSignal&) { ShowBox(TEXT("Block Read OK")); };
    case HfReaction::kAnnounceRefusal:
      Abandon();
      return UnlessSuperseded(
          held, [](const Wait&) { ShowBox(TEXT("errorLock2")); }, read_back);
    case HfReaction::kFinishLock:
      Abandon();
      port_.Purge();
      return UnlessSuperseded(
          held, [this](const Wait& wait) { RestartRf3(kRf3Locked, wait); }, [](const Lock&) {});
  }
  return {};
}

// Runs `first`, which waits, without the lock. Then runs `then` with it, unless the application has
// meanwhile stopped the reader, closed it or started something else.
HfReader::Sequel HfReader::UnlessSuperseded(const Lock& /*held*/,
                                            std::function<void(const Wait&)> first,
                                            std::function<void(const Lock&)> then) {
  return [=, this, resets = resets_](const StopSignal& stop) {
    first([&stop](DWORD milliseconds) { return stop.Sleep(milliseconds); });
    const Lock lock(lock_);
    if (resets_ == resets && !stop.Requested()) then(lock);
  };
}

void HfReader::EndExchange(const Lock& held) {
  switch (opened_family_->kind) {
    case HfFamily::kRf1:
      StopRf1();
      break;
    case HfFamily::kRf2:
      Reset(held, HfMode::kUid);
      port_.Purge();
      port_.HangUp();
      SlotOff();
      break;
    case HfFamily::kRf3:
      Abandon();
      break;
    case HfFamily::kRf1Uhf:
      Abandon();
      port_.Purge();
      power_off_owed_ = true;
      break;
    case HfFamily::kRfsUhf:
      StopRfsUhf();
      break;
  }
}

// ---- Results ----

void HfReader::SetWindow(HWND window) {
  const Lock lock(lock_);
  window_ = window;
}

void HfReader::Post(const HfFamily& family, const HfReport& report) {
  const Lock lock(lock_);
  PostMessageW(window_, family.message, reinterpret_cast<WPARAM>(report.text),
               static_cast<LPARAM>(report.status));
}

void HfReader::PostAsStatus(const HfFamily& family, const HfReport& report) {
  const Lock lock(lock_);
  state_.status_text = report.text;
  Post(family, report);
}

void HfReader::CopyUid(WCHAR* buffer) {
  const Lock lock(lock_);
  CopyText(state_.uid_text, buffer, OV410_RF_TEXT_SIZE);
}

void HfReader::CopyBlocks(WCHAR* buffer) {
  const Lock lock(lock_);
  CopyText(state_.block_text, buffer, OV410_RF_TEXT_SIZE);
}

void HfReader::CopyStatus(WCHAR* buffer) {
  const Lock lock(lock_);
  CopyText(state_.status_text, buffer, OV410_RF_STATUS_SIZE);
}

}  // namespace ov410::platform
