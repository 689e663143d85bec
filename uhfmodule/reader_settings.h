#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>

#include "uhfmodule/channel_plan.h"
#include "uhfmodule/module_link.h"

namespace ov410::uhfmodule {

// The module's configuration. A copy is kept here, for the module forgets it when it loses power.
class ReaderSettings {
 public:
  explicit ReaderSettings(ModuleLink& link) : link_(link) {}

  // Sets up a module that has just been connected. False if it does not give its version.
  bool InitReader();

  // Sends the settings again after the terminal has been suspended.
  void Restore();

  // Asks the module. The text is empty if it does not answer, and is kept until the next call.
  const WCHAR* ReadVersion();

  bool SetMemoryBank(int bank);
  std::optional<int> ReadMemoryBank();

  void SetQ(int q);
  std::optional<int> ReadQ();
  std::uint32_t q_register() const;  // What the stored Q makes of its register.

  bool SetAttenuation(int attenuation);
  std::optional<int> ReadAttenuation();

  // Bit 0 is target A and bit 1 target B; with both, they take turns.
  void SetTarget(int bits);
  int target() const { return target_; }
  void AlternateTarget();  // If they do, it is the other one's turn.

  bool SetChannels(const ChannelPlan& plan);
  void SetPowerSave(bool on);
  void SetInventoryRegisters();

 private:
  static constexpr int kFullPower = 300;

  void SendOperatingSettings();

  ModuleLink& link_;
  int power_ = kFullPower;
  int q_ = 6;
  int memory_bank_ = 1;
  int target_ = 1;
  bool targets_alternate_ = false;
  ChannelPlan channels_;
  std::array<WCHAR, 32> version_{};
};

}  // namespace ov410::uhfmodule
