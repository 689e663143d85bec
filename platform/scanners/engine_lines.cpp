#include "platform/scanners/engine_lines.h"

#include <windows.h>

#include "common/device/configuration.h"
#include "common/stopwatch.h"

namespace ov410::platform {
namespace {

constexpr DWORD kSsiEngine = 3;  // As a module configuration value.

// In milliseconds.
constexpr DWORD kSupplyLimit = 3000;
constexpr DWORD kSupplyPollInterval = 10;
constexpr DWORD kWakeUpPulse = 600;
constexpr DWORD kScanEngineStartUp = 150;

constexpr int kMostWakeUpPulses = 5;

void Configure(Line line) { Board().Operate(line, LineOperation::kConfigure); }

void ListenToPowerDown() { Board().Operate(kPowerDownLine, LineOperation::kInputMode); }

bool AwaitSupply() {
  const Stopwatch stopwatch;
  while (!EngineIsPowered()) {
    if (stopwatch.Elapsed() >= kSupplyLimit) return false;
    Sleep(kSupplyPollInterval);
  }
  return true;
}

}  // namespace

int SupplyOn() { return Board().Operate(kSupplyLine, LineOperation::kSet); }
int SupplyOff() { return Board().Operate(kSupplyLine, LineOperation::kClear); }
int PullTrigger() { return Board().Operate(kTriggerLine, LineOperation::kClear); }
int ReleaseTrigger() { return Board().Operate(kTriggerLine, LineOperation::kSet); }
int SetWakeUp() { return Board().Operate(kWakeUpLine, LineOperation::kSet); }
int ClearWakeUp() { return Board().Operate(kWakeUpLine, LineOperation::kClear); }

bool EngineIsPowered() { return Board().Operate(kSupplyLine, LineOperation::kRead) != 0; }
bool EngineIsAsleep() { return Board().Operate(kPowerDownLine, LineOperation::kRead) != 0; }

bool HasSsiEngine() { return ModuleValue(module_value::kScanEngine) == kSsiEngine; }

bool ImagerPowerUp() {
  Configure(kSupplyLine);
  Configure(kTriggerLine);
  ListenToPowerDown();
  Configure(kWakeUpLine);
  SupplyOn();
  ReleaseTrigger();
  SetWakeUp();
  return AwaitSupply() && WakeImager();
}

bool WakeImager() {
  for (int pulses = 0; EngineIsAsleep(); ++pulses) {
    if (pulses == kMostWakeUpPulses) return false;
    ClearWakeUp();
    Sleep(kWakeUpPulse);
    SetWakeUp();
  }
  return true;
}

void ScanEnginePowerUp() {
  Configure(kSupplyLine);
  SupplyOn();
  ListenToPowerDown();
  Configure(kTriggerLine);
  ReleaseTrigger();
  Sleep(kScanEngineStartUp);
  Configure(kWakeUpLine);
  HasSsiEngine() ? SetWakeUp() : ClearWakeUp();
}

void NewScanPowerUp() {
  Configure(kSupplyLine);
  Configure(kTriggerLine);
  Configure(kWakeUpLine);
  ReleaseTrigger();
  ClearWakeUp();
  SupplyOn();
}

int NewScanPowerDown() {
  SetWakeUp();
  ReleaseTrigger();
  return SupplyOff();
}

}  // namespace ov410::platform
