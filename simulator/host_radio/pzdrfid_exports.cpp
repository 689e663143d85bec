// The functions that only PZDRFID has.

#include <pzdrfid.h>

#include <iterator>

#include "simulator/host_radio/pzdrfid_radio.h"
#include "simulator/host_radio/stand_in.h"

using namespace ov410::simulator;

HostRadio& ov410::simulator::ThisRadio() { return PzdrfidRadio(); }

namespace {

// The regions are made up: each has that many channels, 200 kHz apart from 910 MHz.
constexpr std::uint32_t kChannelsOfRegion[] = {50, 4, 15};
constexpr std::uint32_t kLowestFrequency = 9100;

void AskToEnd(RadioState& state) { state.asked_to_end = true; }

// A parameter of the chosen channel. Until it is set it is what the region says.
std::uint32_t& ChannelParameter(RadioState& state, std::uint16_t parameter) {
  const std::uint32_t index = state.chosen_channel;
  const std::uint32_t initial = parameter == PZDRFID_CHANNEL_ENABLED
                                    ? index < kChannelsOfRegion[state.region]
                                    : kLowestFrequency + 2 * index;
  return state.channel_parameters.try_emplace({index, parameter}, initial).first->second;
}

}  // namespace

RfidStatus RFID_RadioClose(RfidHandle radio) {
  return ThisRadio().Call(__func__, radio, {}, [](RadioState& s) { s.open = false; });
}

RfidStatus RFID_RadioAbortOperation(RfidHandle radio, uint32_t) {
  return ThisRadio().Call(__func__, radio, {}, AskToEnd);
}

RfidStatus RFID_RadioCancelOperation(RfidHandle radio, uint32_t) {
  return ThisRadio().Call(__func__, radio, {}, AskToEnd);
}

RfidStatus RFID_RadioTurnCarrierWaveOn(RfidHandle radio) {
  return ThisRadio().Call(__func__, radio, {});
}

RfidStatus RFID_RadioTurnCarrierWaveOff(RfidHandle radio) {
  return ThisRadio().Call(__func__, radio, {});
}

RfidStatus RFID_MacSetRegion(RfidHandle radio, uint32_t region, void*) {
  if (region >= std::size(kChannelsOfRegion)) return HostRadio::kFailure;
  return ThisRadio().Call(__func__, radio, {region}, [&](RadioState& s) {
    s.region = region;
    s.channel_parameters.clear();
  });
}

RfidStatus RFID_MacGetRegion(RfidHandle radio, uint32_t* region, void*) {
  return ThisRadio().Call(__func__, radio, {}, [&](RadioState& s) { *region = s.region; });
}

RfidStatus RFID_RadioSetConfigurationParameter(RfidHandle radio, uint16_t parameter,
                                               uint32_t value) {
  return ThisRadio().Call(__func__, radio, {parameter, value}, [&](RadioState& s) {
    (parameter == PZDRFID_CHANNEL_INDEX ? s.chosen_channel : ChannelParameter(s, parameter)) =
        value;
  });
}

RfidStatus RFID_RadioGetConfigurationParameter(RfidHandle radio, uint16_t parameter,
                                               uint32_t* value) {
  return ThisRadio().Call(__func__, radio, {parameter}, [&](RadioState& s) {
    *value = parameter == PZDRFID_CHANNEL_INDEX ? s.chosen_channel : ChannelParameter(s, parameter);
  });
}

// uhfrfid.h, which the radio's header includes, has taken the name for its own form. The symbol
// has the target's prefix of C names, which is an underscore on 32-bit Windows.
#define SYMBOL_OF(prefix, name) SYMBOL_TEXT(prefix) #name
#define SYMBOL_TEXT(prefix) #prefix
PzdrfidSetSingulationParameters SetSingulation asm(
    SYMBOL_OF(__USER_LABEL_PREFIX__, RFID_18K6CSetSingulationAlgorithmParameters));

RfidStatus SetSingulation(RfidHandle radio, uint32_t algorithm, const RfidDynamicQ* parameters,
                          uint32_t flags) {
  const RfidDynamicQ& q = *parameters;
  if (algorithm != RFID_DYNAMIC_Q || q.length != sizeof(q)) return HostRadio::kFailure;
  return ThisRadio().Call("RFID_18K6CSetSingulationAlgorithmParameters", radio,
                          {algorithm, q.start_q, q.minimum_q, q.maximum_q, q.retry_count,
                           q.toggle_target, q.threshold_multiplier, flags},
                          [&](RadioState& s) { s.dynamic_q = q; });
}
