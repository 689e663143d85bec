#pragma once

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>

#include "common/text.h"
#include "uhfserial/command.h"
#include "uhfserial/module_link.h"

namespace ov410::uhfserial {

// Drives the serial UHF module: opens it, takes each command through its gates to the wire, and
// watches the battery while a read lasts. No command waits for the module's answer.
class SerialModule {
 public:
  // The system gives a timer's procedure no object, so the owner supplies one that calls
  // OnBatteryTimer.
  explicit SerialModule(TIMERPROC battery_timer_procedure)
      : battery_timer_procedure_(battery_timer_procedure) {}
  ~SerialModule() { Close(); }

  // Also asks for the firmware's version, on which the gates depend.
  bool Open();
  void Close();

  // These say whether the bytes went out.
  bool Execute(const Command& command);
  bool Stop();

  // The latest text 60 ms after the query; nothing if the query could not be sent.
  std::optional<WideString> Query(int letter);

  void OnBatteryTimer();

  ModuleLink& link() { return link_; }

  bool continue_mode() const { return continue_mode_; }
  void set_continue_mode(bool on) { continue_mode_ = on; }

 private:
  void FollowUp(Command::Sequel sequel);
  void ReplaceBatteryTimer(UINT_PTR timer);

  const TIMERPROC battery_timer_procedure_;
  std::atomic<UINT_PTR> battery_timer_ = 0;
  std::atomic<int> firmware_ = 0;
  std::atomic<bool> continue_mode_ = false;
  ModuleLink link_;
};

}  // namespace ov410::uhfserial
