// The settings, and how they get to the radio.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "uhfradio/radio.h"
#include "uhfradio/result_code.h"

namespace ov410::uhfradio {

inline constexpr char kLibraryVersion[] = "268";

enum class TxCycleMode { kOnAndOffTimes, kAirSpeed, kListenBeforeTalk };

// With their defaults. Times are in milliseconds.
struct RadioSettings {
  std::uint16_t q = 5;
  std::uint8_t session = 0;
  DWORD scan_time = 0;
  int continue_mode = 0;
  int buzzer = 0;
  std::int32_t lbt_time = 4000;
  std::uint32_t lbt_channel_mask = 0;  // The default is the band's.
  std::uint8_t channel_number = 1;
  TxCycleMode tx_cycle_mode = TxCycleMode::kOnAndOffTimes;
  std::int32_t tx_on_time = kShortestOnTime;
  std::uint32_t tx_off_time = kDefaultOffTime;
  std::uint32_t power_step = 0;
  std::uint32_t band = 0;  // The default is the radio's.
};

// For one thread at a time. A setter stores its value even if the radio then refuses it.
class Settings {
 public:
  explicit Settings(UhfRadio& radio) : radio_(radio) {}

  // The fields that have no setter here are simply read when an operation starts.
  RadioSettings& values() { return values_; }

  void DefaultSettings();

  // Takes the default band and its channels from a radio that has just been started.
  void LearnDefaults();

  bool ApplySettings();

  ResultCode SetPowerStep(std::uint32_t step);
  ResultCode SetBand(std::uint32_t band);
  ResultCode SetBandByLetter(int letter);
  ResultCode SetHopping(int on);
  ResultCode SetChannelNumber(std::uint8_t channel);
  ResultCode SetChannelMask(std::uint32_t mask);
  ResultCode SetLbtTime(std::int32_t time);
  ResultCode SetOnAndOffTimes(std::int32_t on_time, std::uint32_t off_time);
  ResultCode SetAirSpeed(std::uint32_t speed);

  // The text of GET_ControlValue; nothing if the letter names no setting.
  std::optional<std::string> Describe(int letter) const;

 private:
  // The radio refuses these settings while an operation runs, so one that is about to end is
  // given its moment first. The others never wait.
  void LetOperationWindUp() { radio_.StillRunsAfterWindUp(); }
  bool ApplyBand();
  bool ApplyChannelMask();
  bool ApplyPower();
  bool ApplyTxCycle();

  UhfRadio& radio_;
  RadioSettings values_;

  // Going back to the defaults leaves these alone.
  char band_letter_ = 0;
  std::uint32_t air_speed_ = 100;
  int hopping_ = 0;

  std::uint32_t default_band_ = 0;
  std::uint32_t channel_count_ = 0;
  std::uint32_t band_channel_mask_ = 0;  // The channels that the current band came with.
};

}  // namespace ov410::uhfradio
