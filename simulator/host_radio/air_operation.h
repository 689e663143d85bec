// The tag operations of a simulated radio, on the shared field of tags.
//
// An operation is a series of rounds of 10 ms, at whose ends the tags answer. It is over when it
// has what it came for, when the port's dwell time or cycles are used up (in the continuous mode
// they never are), or 1 ms after it has noticed that it is asked to end. Every tag answers in every
// round: sessions and collisions are not modelled. An access ends with the first tag that answers.
#pragma once

#include <cstdint>
#include <functional>

#include "simulator/host_radio/host_radio.h"

namespace ov410::simulator {

// One call of a host function that is a tag operation.
struct AirOperation {
  HostRadio& radio;
  const char* function;
  RfidHandle handle;
  RfidCommonParameters common;
  std::uint32_t select;
  HostRadio::Values values = {};  // Recorded after the tag stop count and the select flag.
};

RfidStatus RunInventory(const AirOperation& operation);

// `command` is the code in the tag access packet, and `access` tries it on the field.
RfidStatus RunAccess(const AirOperation& operation, std::uint8_t command,
                     const std::function<TagAccess(const SelectMask&)>& access);

RfidStatus RunAlarmScan(const AirOperation& operation);

}  // namespace ov410::simulator
