#include <ov410/ovksuhf.h>

#include "common/text.h"
#include "uhfradio/reader.h"

using namespace ov410;
using namespace ov410::uhfradio;

namespace {

template <typename Setter, typename... Values>
int Set(Setter setter, Values... values) {
  return Serve([&] {
    return the_reader.Set([&](Settings& settings) { return (settings.*setter)(values...); });
  });
}

// For a setting that the radio need not hear of yet.
template <typename Field>
int Store(Field RadioSettings::*field, std::uint32_t value) {
  return Serve([&] {
    return the_reader.Set([&](Settings& settings) {
      settings.values().*field = static_cast<Field>(value);
      return kOk;
    });
  });
}

}  // namespace

int OVKSUHF_SET_QValue(int q) { return Store(&RadioSettings::q, q); }
int OVKSUHF_SET_Session(int digit) { return Store(&RadioSettings::session, DWORD(digit) - '0'); }
int OVKSUHF_SET_ScanTime(int seconds) { return Store(&RadioSettings::scan_time, seconds * 1000u); }
int OVKSUHF_SET_ContinueModeONOff(int on) { return Store(&RadioSettings::continue_mode, on); }
int OVKSUHF_SET_BuzzerOnOff(int on) { return Store(&RadioSettings::buzzer, on); }

int OVKSUHF_SET_PowerControl(int step) { return Set(&Settings::SetPowerStep, step); }
int OVKSUHF_SET_Hopping(int band_letter) { return Set(&Settings::SetBandByLetter, band_letter); }
int OVKSUHF_SET_HoppingONOFF(int on) { return Set(&Settings::SetHopping, on); }
int OVKSUHF_SET_CHNumber(int channel) { return Set(&Settings::SetChannelNumber, channel); }
int OVKSUHF_SET_LBT_CHState(int mask) { return Set(&Settings::SetChannelMask, mask); }
int OVKSUHF_SET_LBT_Time(int milliseconds) { return Set(&Settings::SetLbtTime, milliseconds); }
int OVKSUHF_SetAirDura(int on, int off) { return Set(&Settings::SetOnAndOffTimes, on, off); }
int OVKSUHF_SetAirDuty(int air_speed) { return Set(&Settings::SetAirSpeed, air_speed); }

int OVKSUHF_SetBand(int band) {
  return Serve([&] { return the_reader.SetBand(band); });
}

int OVKSUHF_SET_Default() {
  return Serve([] { return the_reader.SetDefault(); });
}

int OVKSUHF_GET_ControlValue(int letter, WCHAR* text) {
  return Serve([&] {
    const auto description = the_reader.DescribeSetting(letter);
    if (description) CopyText(ToWide(*description), text, OVKSUHF_TEXT_CAPACITY);
    return text && description;
  });
}
