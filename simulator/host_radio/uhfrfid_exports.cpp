// The control and profile functions that only uhfrfid has.

#include <uhfrfid.h>

#include <iterator>

#include "common/text.h"
#include "simulator/host_radio/stand_in.h"

using namespace ov410::simulator;

HostRadio& ov410::simulator::ThisRadio() { return UhfrfidRadio(); }

namespace {

// The regions are made up. That of band n has the number 100 + n.
struct Region {
  std::uint32_t band_bit;
  std::uint32_t channels;
  std::uint32_t maximum_power;
};
constexpr std::uint32_t kRegionOfBand0 = 100;
constexpr Region kRegions[] = {{0x01, 50, 300}, {0x10, 6, 300},  {0x04, 4, 270},  {0x02, 9, 240},
                               {0x20, 16, 300}, {0x08, 10, 300}, {0x40, 16, 330}, {0x80, 40, 240}};

Region RegionOf(std::uint32_t id) {
  const std::uint32_t index = id - kRegionOfBand0 - 1;
  return index < std::size(kRegions) ? kRegions[index] : Region{};
}

bool HasChannel(std::uint32_t region, std::uint32_t channel) {
  return channel >= 1 && channel <= RegionOf(region).channels;
}

// A call to the open radio with the result of a profile function.
int Profile(const char* function, RfidHandle radio, const HostRadio::Values& values,
            const std::function<void(RadioState&)>& effect = {}) {
  return ThisRadio().Call(function, radio, values, effect) == RFID_OK;
}

bool IsSingulationRecord(std::uint32_t algorithm, const void* parameters) {
  return *static_cast<const std::uint32_t*>(parameters) ==
         (algorithm == RFID_FIXED_Q ? sizeof(RfidFixedQ) : sizeof(RfidDynamicQ));
}

}  // namespace

RfidStatus RFID_RadioGetPowerState(RfidHandle radio, uint32_t* state) {
  return ThisRadio().Call(__func__, radio, {}, [&](RadioState& s) { *state = s.power_state; });
}

RfidStatus RFID_RadioTerminateOperation(RfidHandle radio, uint32_t) {
  return ThisRadio().Call(__func__, radio, {}, [](RadioState& s) { s.asked_to_end = true; });
}

RfidStatus RFID_AntennaPortGetStatus(RfidHandle radio, uint32_t port, RfidPortStatus* status) {
  if (status->length != sizeof(*status)) return HostRadio::kFailure;
  return ThisRadio().Call(__func__, radio, {port}, [&](RadioState& s) {
    status->state = port == s.enabled_port ? RFID_PORT_ENABLED : 0;
  });
}

// Only one criterion is modelled, which sets the selected flag of the tags that match.
RfidStatus RFID_18K6CSetSelectCriteria(RfidHandle radio, const RfidSelectCriteria* list, uint32_t) {
  if (list->count != 1) return HostRadio::kFailure;
  const RfidSelectCriterion& c = list->criteria[0];
  if (c.bit_count > UINT8_MAX || c.target != RFID_TARGET_SELECTED_FLAG ||
      c.action != RFID_ACTION_ASSERT_IF_MATCHING || c.truncate) {
    return HostRadio::kFailure;
  }
  return ThisRadio().Call(__func__, radio, {c.bank, c.bit_offset, c.bit_count}, [&](RadioState& s) {
    s.criterion = {c.bank, c.bit_offset, c.bit_count, {c.mask, c.mask + (c.bit_count + 7) / 8}};
  });
}

RfidStatus RFID_18K6CGetQueryTagGroup(RfidHandle radio, RfidTagGroup* group) {
  return ThisRadio().Call(__func__, radio, {}, [&](RadioState& s) { *group = s.group; });
}

RfidStatus RFID_18K6CSetQueryTagGroup(RfidHandle radio, const RfidTagGroup* group) {
  return ThisRadio().Call(__func__, radio, {group->selection, group->session, group->target},
                          [&](RadioState& s) { s.group = *group; });
}

RfidStatus RFID_18K6CGetSingulationAlgorithmParameters(RfidHandle radio, uint32_t algorithm,
                                                       void* parameters) {
  if (!IsSingulationRecord(algorithm, parameters)) return HostRadio::kFailure;
  return ThisRadio().Call(__func__, radio, {algorithm}, [&](RadioState& s) {
    if (algorithm == RFID_FIXED_Q) {
      *static_cast<RfidFixedQ*>(parameters) = s.fixed_q;
    } else {
      *static_cast<RfidDynamicQ*>(parameters) = s.dynamic_q;
    }
  });
}

RfidStatus RFID_18K6CSetSingulationAlgorithmParameters(RfidHandle radio, uint32_t algorithm,
                                                       const void* parameters) {
  if (!IsSingulationRecord(algorithm, parameters)) return HostRadio::kFailure;
  if (algorithm == RFID_FIXED_Q) {
    const auto& p = *static_cast<const RfidFixedQ*>(parameters);
    return ThisRadio().Call(__func__, radio, {algorithm, p.q},
                            [&](RadioState& s) { s.fixed_q = p; });
  }
  const auto& p = *static_cast<const RfidDynamicQ*>(parameters);
  return ThisRadio().Call(__func__, radio, {algorithm, p.start_q, p.minimum_q, p.maximum_q},
                          [&](RadioState& s) { s.dynamic_q = p; });
}

int profileInitProfile(RfidHandle radio) { return Profile(__func__, radio, {}); }

int profileGetVersion(char text[PROFILE_VERSION_CAPACITY]) {
  if (!ThisRadio().Admit(__func__)) return 0;
  ov410::CopyText("ver 1.0", text, PROFILE_VERSION_CAPACITY);
  return 1;
}

int profileGetRegionCapability(RfidHandle radio, uint32_t* band_bits) {
  return Profile(__func__, radio, {}, [&](RadioState& s) { *band_bits = s.band_bits; });
}

int profileGetTxLimitLevel(RfidHandle radio, uint16_t* power) {
  return Profile(__func__, radio, {}, [&](RadioState& s) { *power = s.power_limit; });
}

int profileGetRssiReference(RfidHandle radio, int32_t* reference) {
  return Profile(__func__, radio, {}, [&](RadioState&) { *reference = 0; });
}

uint32_t profileGetRegionId(RfidHandle, uint32_t band) { return kRegionOfBand0 + band; }

int profileSetRegion(RfidHandle radio, uint32_t region) {
  if (!(RegionOf(region).band_bit & ThisRadio().State().band_bits)) return 0;
  return Profile(__func__, radio, {region}, [](RadioState& s) { s.disabled_channels = 0; });
}

uint32_t profileGetRegionMaxPwr(uint32_t region) { return RegionOf(region).maximum_power; }

uint32_t profileGetBandChans(uint32_t region) { return RegionOf(region).channels; }

int profileGetBandChannelState(RfidHandle radio, uint32_t region, uint32_t channel, int* on) {
  return HasChannel(region, channel) &&
         Profile(__func__, radio, {region, channel},
                 [&](RadioState& s) { *on = !(s.disabled_channels >> (channel - 1) & 1); });
}

int profileChangeBandChannelState(RfidHandle radio, uint32_t region, uint32_t channel, int on) {
  return HasChannel(region, channel) &&
         Profile(__func__, radio, {region, channel, on != 0}, [&](RadioState& s) {
           const std::uint64_t bit = std::uint64_t{1} << (channel - 1);
           s.disabled_channels = on ? s.disabled_channels & ~bit : s.disabled_channels | bit;
         });
}

int profileSelectBandFrequencies(RfidHandle radio, uint32_t region, uint32_t channel) {
  return (channel == 0 || HasChannel(region, channel)) &&
         Profile(__func__, radio, {region, channel});
}

int profileSetTxCycle(RfidHandle radio, uint32_t region, uint32_t on_time, uint32_t off_time) {
  return Profile(__func__, radio, {region, on_time, off_time});
}

int profileSetAirSpeed(RfidHandle radio, uint32_t region, uint32_t speed) {
  return Profile(__func__, radio, {region, speed});
}

// A made-up scale, on which the simulated tags come to -62.3 dBm.
int32_t profileRSSI2Power(RfidHandle, uint16_t narrow_band, uint16_t wide_band) {
  return 4 * narrow_band - wide_band - 843;
}
