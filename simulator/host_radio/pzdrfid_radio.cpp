#include "simulator/host_radio/pzdrfid_radio.h"

#include <pzdrfid.h>

namespace ov410::simulator {

HostRadio& PzdrfidRadio() {
  // Never destroyed, as the radio behind uhfrfid.
  static HostRadio* const radio = [] {
    auto* const created = new HostRadio(PZDRFID_LIST_TOO_SMALL);
    created->Change([](RadioState& state) { state.mac_version = {1, 4, 7}; });
    return created;
  }();
  return *radio;
}

}  // namespace ov410::simulator
