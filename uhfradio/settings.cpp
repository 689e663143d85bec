#include "uhfradio/settings.h"

#include <algorithm>
#include <iterator>

#include "common/text.h"

namespace ov410::uhfradio {
namespace {

constexpr std::uint32_t kMaxPowerStep = 30;
constexpr std::uint32_t kUnitsInPowerStep = 10;
constexpr std::uint32_t kChannelsInMask = 32;
constexpr std::uint32_t kHoppingChannel = 0;
constexpr char kNoLetter = 0;

struct Band {
  std::uint32_t number;
  char letter;
  std::uint32_t capability_bit;
};

// In the order of preference for the default band.
constexpr Band kBands[] = {{2, '0', 0x10},       {1, '4', 0x01}, {4, '3', 0x02},
                           {8, '7', 0x80},       {3, '2', 0x04}, {6, kNoLetter, 0x08},
                           {5, kNoLetter, 0x20}, {7, '6', 0x40}};

std::uint32_t PreferredBand(std::uint32_t capability_bits) {
  for (const Band& band : kBands) {
    if (capability_bits & band.capability_bit) return band.number;
  }
  return 0;
}

// Nothing for a band that has no letter.
std::optional<char> BandToLetter(std::uint32_t number) {
  if (number == 0) return kNoLetter;
  const Band* band = std::ranges::find(kBands, number, &Band::number);
  if (band == std::end(kBands) || band->letter == kNoLetter) return std::nullopt;
  return band->letter;
}

std::optional<std::uint32_t> LetterToBand(int letter) {
  const Band* band = std::ranges::find(kBands, letter, &Band::letter);
  if (band == std::end(kBands) || letter == kNoLetter) return std::nullopt;
  return band->number;
}

bool ListensBeforeTalking(char band_letter) {
  return band_letter == '2' || band_letter == '3' || band_letter == '7';
}

ResultCode OkOr(ResultCode failure, bool done) { return done ? kOk : failure; }

}  // namespace

void Settings::DefaultSettings() {
  values_ = {.lbt_channel_mask = band_channel_mask_, .band = default_band_};
}

void Settings::LearnDefaults() {
  values_.band = default_band_ = PreferredBand(radio_.band_bits());
  ApplyBand();
  values_.lbt_channel_mask = band_channel_mask_;
}

bool Settings::ApplySettings() {
  LetOperationWindUp();
  if (!ApplyBand()) return false;
  ApplyChannelMask();
  if (!radio_.SetSingulation(RFID_DYNAMIC_Q, values_.q, values_.session)) return false;
  ApplyPower();
  ApplyTxCycle();
  return true;
}

ResultCode Settings::SetPowerStep(std::uint32_t step) {
  if (step > kMaxPowerStep) return kInvalidParameter;
  values_.power_step = step;
  LetOperationWindUp();
  return OkOr(kNotConnected, ApplyPower());
}

ResultCode Settings::SetBand(std::uint32_t band) {
  values_.band = band;
  LetOperationWindUp();
  return OkOr(kNotConnected, ApplyBand());
}

ResultCode Settings::SetBandByLetter(int letter) {
  const auto band = LetterToBand(letter);
  return band ? SetBand(*band) : kNotConnected;
}

ResultCode Settings::SetHopping(int on) {
  hopping_ = on;
  LetOperationWindUp();
  return OkOr(kNotConnected,
              radio_.SelectBandFrequencies(on ? kHoppingChannel : values_.channel_number));
}

ResultCode Settings::SetChannelNumber(std::uint8_t channel) {
  values_.channel_number = channel;
  LetOperationWindUp();
  return OkOr(kNotConnected, radio_.SelectBandFrequencies(channel));
}

ResultCode Settings::SetChannelMask(std::uint32_t mask) {
  values_.lbt_channel_mask = mask;
  return OkOr(kCommandError, ApplyChannelMask());
}

ResultCode Settings::SetLbtTime(std::int32_t time) {
  values_.tx_cycle_mode = TxCycleMode::kListenBeforeTalk;
  values_.lbt_time = std::max(time, kShortestOnTime);
  return OkOr(kCommandError, ApplyTxCycle());
}

ResultCode Settings::SetOnAndOffTimes(std::int32_t on_time, std::uint32_t off_time) {
  values_.tx_cycle_mode = TxCycleMode::kOnAndOffTimes;
  values_.tx_on_time = on_time;
  values_.tx_off_time = off_time;
  return OkOr(kNotConnected, ApplyTxCycle());
}

ResultCode Settings::SetAirSpeed(std::uint32_t speed) {
  values_.tx_cycle_mode = TxCycleMode::kAirSpeed;
  air_speed_ = speed;
  return OkOr(kNotConnected, ApplyTxCycle());
}

std::optional<std::string> Settings::Describe(int letter) const {
  const RadioSettings& v = values_;
  const int seconds = v.scan_time / 1000;
  const int session_digit = '0' + v.session;
  switch (letter) {
    case 'v':
      return Format("v%s", kLibraryVersion);
    case 'p':
      return Format("p%u", v.power_step);
    case 'q':
      return Format("q%i", v.q);
    case 't':
      return Format("t%i", seconds);
    case 'c':
      return Format("c%i", v.continue_mode);
    case 'f':
      return Format("f%i", band_letter_);
    case 'b':
      return Format("b%i", v.buzzer);
    case 's':
      return Format("s%i", session_digit);
    case 'r':
      return Format("r%u", v.lbt_channel_mask);
    case 'g':
      return Format("g%i", v.lbt_time);
    case 'o':
      return Format("o%i", hopping_);
    case 'n':
      return Format("n%i", v.channel_number);
    case 'a':
      return Format("v%sp%uq%it%ic%if%cb%is%cr%ug%io%in%i", kLibraryVersion, v.power_step, v.q,
                    seconds, v.continue_mode, band_letter_, v.buzzer, session_digit,
                    v.lbt_channel_mask, v.lbt_time, hopping_, v.channel_number);
    default:
      return std::nullopt;
  }
}

bool Settings::ApplyBand() {
  if (!radio_.SelectBand(values_.band)) return false;
  band_letter_ = BandToLetter(values_.band).value_or(band_letter_);

  // The mask has no say over the channels that it has no bits for.
  channel_count_ = std::min(radio_.GetChannelCount(), kChannelsInMask);
  if (channel_count_ == 0) return false;
  band_channel_mask_ = 0;
  for (std::uint32_t bit = 0; bit < channel_count_; ++bit) {
    if (radio_.IsChannelOn(bit + 1)) band_channel_mask_ |= 1u << bit;
  }
  return true;
}

bool Settings::ApplyChannelMask() {
  if (!ListensBeforeTalking(band_letter_)) return true;
  LetOperationWindUp();
  for (std::uint32_t bit = 0; bit < channel_count_; ++bit) {
    if (!radio_.SetChannelState(bit + 1, values_.lbt_channel_mask >> bit & 1)) return false;
  }
  return true;
}

bool Settings::ApplyPower() {
  return radio_.SetAttenuation(kUnitsInPowerStep * values_.power_step);
}

bool Settings::ApplyTxCycle() {
  switch (values_.tx_cycle_mode) {
    case TxCycleMode::kOnAndOffTimes:
      return radio_.SetTxCycle(values_.tx_on_time, values_.tx_off_time);
    case TxCycleMode::kAirSpeed:
      return radio_.SetAirSpeed(air_speed_);
    case TxCycleMode::kListenBeforeTalk:
      return radio_.SetTxCycle(values_.lbt_time, 0);
  }
  return false;
}

}  // namespace ov410::uhfradio
