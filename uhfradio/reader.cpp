#include "uhfradio/reader.h"

#include <ov410/ov410lib.h>

#include <utility>

#include "common/event.h"
#include "common/text.h"

namespace ov410::uhfradio {
namespace {

constexpr int kRfModuleSlot = 2;
constexpr DWORD kSupplyStepTime = 300;
constexpr DWORD kSettleTime = 1000;

void WaitMs(DWORD milliseconds) {
  Event(Event::kManualReset, TEXT("dummy_event")).Wait(milliseconds);
}

void SelectUhfUart() { OV410_SELSTUART(kRfModuleSlot); }

// Switching on is a whole power cycle.
void SetModulePower(bool on) {
  OV410_PogoPin1_Ctl(0);
  OV410_PogoPin2_Ctl(0);
  if (!on) return;
  WaitMs(kSupplyStepTime);
  OV410_PogoPin2_Ctl(1);
  WaitMs(kSupplyStepTime);
}

// A module that does not answer at once gets time to settle, and one more try.
bool PowerUp(const std::function<bool()>& try_radio) {
  SetModulePower(true);
  if (try_radio()) return true;
  WaitMs(kSettleTime);
  return try_radio();
}

class [[nodiscard]] WaitCursor {
 public:
  WaitCursor() = default;
  ~WaitCursor() { SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  const HCURSOR previous_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
};

}  // namespace

Reader the_reader;

bool Reader::PowerOn() {
  const Lock lock(lock_);
  radio_.KillOperationAndShutdown();
  if (!std::exchange(power_on_called_, true)) results_.ClearQueue();
  DefaultSettings();
  opened_ = false;
  {
    const WaitCursor cursor;
    powered_ = PowerUp([this] { return ProbeRadio(); });
  }
  if (!powered_) SetModulePower(false);
  return powered_;
}

bool Reader::PowerOff() {
  const Lock lock(lock_);
  opened_ = powered_ = false;
  radio_.KillOperationAndShutdown();
  SetModulePower(false);
  return std::exchange(power_on_called_, false);
}

bool Reader::PowerOnInit() {
  const Lock lock(lock_);
  if (!opened_) return true;

  const WaitCursor cursor;
  radio_.KillOperationAndShutdown();
  const bool started = PowerUp([this] { return radio_.StartRadio(); });
  opened_ = started && settings_.ApplySettings();
  if (started && !opened_) {
    radio_.ShutdownRadio();
    SetModulePower(false);
    powered_ = false;
  }
  results_.SetLastResult(opened_ ? kOk : kCommandError);
  return opened_;
}

bool Reader::Open() {
  const Lock lock(lock_);
  if (opened_) return true;
  SelectUhfUart();
  if (!power_on_called_) {
    results_.SetLastResult(kPowerOff);
    return false;
  }
  DefaultSettings();
  opened_ = powered_ && OpenRadio() && settings_.ApplySettings();
  if (!opened_) results_.SetLastResult(kCommandError);
  return opened_;
}

// An operation may run on after defaults that the radio refused have closed the library.
bool Reader::Close() {
  const Lock lock(lock_);
  opened_ = false;
  const bool interrupts = radio_.StillRunsAfterWindUp();
  radio_.ShutdownRadio();
  return !interrupts;
}

bool Reader::IsOpen() {
  const Lock lock(lock_);
  return opened_;
}

WideString Reader::FirmwareVersion() {
  const Lock lock(lock_);
  const std::size_t start = version_text_.find(TEXT("mac"));
  return start == version_text_.npos ? TEXT("") : version_text_.substr(start);
}

bool Reader::Set(const Setter& setter) {
  const Lock lock(lock_);
  const ResultCode code = opened_ ? setter(settings_) : kNotOpened;
  results_.Report(code);
  return code == kOk;
}

bool Reader::SetBand(std::uint32_t band) {
  const Lock lock(lock_);
  if (!opened_) {
    results_.SetLastResult(kNotOpened);
    return false;
  }
  const ResultCode code = settings_.SetBand(band);
  if (code != kOk) results_.Report(code);
  return code == kOk;
}

bool Reader::SetDefault() {
  return Set([this](Settings& settings) {
    DefaultSettings();
    opened_ = settings.ApplySettings();
    return opened_ ? kOk : kCommandError;
  });
}

std::optional<std::string> Reader::DescribeSetting(int letter) {
  const Lock lock(lock_);
  auto text = opened_ ? settings_.Describe(letter) : std::nullopt;
  if (!text) results_.SetLastResult(opened_ ? kInvalidParameter : kNotOpened);
  return text;
}

void Reader::DefaultSettings() {
  settings_.DefaultSettings();
  results_.ChangeMode(0, OVKSUHF_MODE_POLLING);
}

bool Reader::ProbeRadio() {
  SelectUhfUart();
  if (!radio_.StartRadio()) return false;
  settings_.LearnDefaults();
  radio_.ShutdownRadio();
  return true;
}

bool Reader::OpenRadio() {
  if (!radio_.StartRadio()) return false;
  const auto version = radio_.RadioVersionText();
  if (version) version_text_ = ToWide(*version);
  return version.has_value();
}

}  // namespace ov410::uhfradio
