// The functions that both host libraries have.

#include <rfidhost.h>

#include <span>

#include "common/host_packets.h"
#include "simulator/host_radio/air_operation.h"
#include "simulator/host_radio/stand_in.h"

using ov410::TagAccessPacket;
using namespace ov410::simulator;

namespace {

// The port configuration is that of the one port with an antenna.
bool IsEnabled(uint32_t port) { return port == ThisRadio().State().enabled_port; }

std::uint32_t LockPayloadOf(const RfidLock& record) {
  std::uint32_t mask = 0;
  std::uint32_t action = 0;
  for (const std::uint32_t permission : record.permissions) {
    const bool changes = permission < RFID_LOCK_UNCHANGED;
    mask = mask << 2 | (changes ? 0b11 : 0);
    action = action << 2 | (changes ? permission : 0);
  }
  return mask << 10 | action;
}

}  // namespace

RfidStatus RFID_Startup(RfidVersion* library_version, uint32_t) {
  return ThisRadio().Startup(library_version);
}

RfidStatus RFID_Shutdown() { return ThisRadio().Shutdown(); }

RfidStatus RFID_RetrieveAttachedRadiosList(RfidRadioList* list, uint32_t) {
  return ThisRadio().ListRadios(list);
}

RfidStatus RFID_RadioOpen(uint32_t cookie, RfidHandle* radio, uint32_t) {
  return ThisRadio().Open(cookie, radio);
}

RfidStatus RFID_RadioSetResponseDataMode(RfidHandle radio, uint32_t responses, uint32_t mode) {
  return ThisRadio().Call(__func__, radio, {responses, mode});
}

RfidStatus RFID_RadioSetPowerState(RfidHandle radio, uint32_t state) {
  return ThisRadio().Call(__func__, radio, {state}, [&](RadioState& s) { s.power_state = state; });
}

RfidStatus RFID_RadioSetOperationMode(RfidHandle radio, uint32_t mode) {
  return ThisRadio().Call(__func__, radio, {mode}, [&](RadioState& s) { s.operation_mode = mode; });
}

RfidStatus RFID_MacGetVersion(RfidHandle radio, RfidVersion* version) {
  return ThisRadio().Call(__func__, radio, {}, [&](RadioState& s) { *version = s.mac_version; });
}

RfidStatus RFID_MacClearError(RfidHandle radio) { return ThisRadio().Call(__func__, radio, {}); }

RfidStatus RFID_AntennaPortGetConfiguration(RfidHandle radio, uint32_t port,
                                            RfidPortConfiguration* configuration) {
  if (configuration->length != sizeof(*configuration) || !IsEnabled(port)) {
    return HostRadio::kFailure;
  }
  return ThisRadio().Call(__func__, radio, {port}, [&](RadioState& s) { *configuration = s.port; });
}

RfidStatus RFID_AntennaPortSetConfiguration(RfidHandle radio, uint32_t port,
                                            const RfidPortConfiguration* configuration) {
  const RfidPortConfiguration& c = *configuration;
  if (c.length != sizeof(c) || !IsEnabled(port)) return HostRadio::kFailure;
  return ThisRadio().Call(__func__, radio, {port, c.power, c.dwell_time, c.inventory_cycles},
                          [&](RadioState& s) { s.port = c; });
}

RfidStatus RFID_18K6CSetCurrentSingulationAlgorithm(RfidHandle radio, uint32_t algorithm) {
  return ThisRadio().Call(__func__, radio, {algorithm});
}

RfidStatus RFID_18K6CTagInventory(RfidHandle radio, const RfidInventory* record, uint32_t select) {
  if (record->length != sizeof(*record)) return HostRadio::kFailure;
  return RunInventory({ThisRadio(), __func__, radio, record->common, select});
}

RfidStatus RFID_18K6CTagRead(RfidHandle radio, const RfidRead* record, uint32_t select) {
  const RfidRead& r = *record;
  if (r.length != sizeof(r)) return HostRadio::kFailure;
  const HostRadio::Values values = {r.bank, r.word_offset, r.word_count, r.access_password};
  return RunAccess({ThisRadio(), __func__, radio, r.common, select, values}, TagAccessPacket::kRead,
                   [&](const SelectMask& mask) {
                     return TheTagField().Read(r.bank, r.word_offset, r.word_count,
                                               r.access_password, mask);
                   });
}

RfidStatus RFID_18K6CTagWrite(RfidHandle radio, const RfidWrite* record, uint32_t select) {
  const RfidWrite& r = *record;
  const RfidSequentialWords& s = r.sequential;
  if (r.length != sizeof(r) || r.write_type != RFID_WRITE_SEQUENTIAL || s.length != sizeof(s)) {
    return HostRadio::kFailure;
  }
  const HostRadio::Values values = {s.bank,   s.word_offset,        s.word_count,
                                    r.verify, r.verify_retry_count, r.access_password};
  return RunAccess({ThisRadio(), __func__, radio, r.common, select, values},
                   TagAccessPacket::kWrite, [&](const SelectMask& mask) {
                     return TheTagField().Write(s.bank, s.word_offset, {s.words, s.word_count},
                                                r.access_password, mask);
                   });
}

RfidStatus RFID_18K6CTagLock(RfidHandle radio, const RfidLock* record, uint32_t select) {
  const RfidLock& r = *record;
  if (r.length != sizeof(r)) return HostRadio::kFailure;
  HostRadio::Values values(std::begin(r.permissions), std::end(r.permissions));
  values.push_back(r.access_password);
  return RunAccess({ThisRadio(), __func__, radio, r.common, select, values}, TagAccessPacket::kLock,
                   [&](const SelectMask& mask) {
                     return TheTagField().Lock(LockPayloadOf(r), r.access_password, mask);
                   });
}

RfidStatus RFID_18K6CTagKill(RfidHandle radio, const RfidKill* record, uint32_t select) {
  const RfidKill& r = *record;
  if (r.length != sizeof(r)) return HostRadio::kFailure;
  const HostRadio::Values values = {r.access_password, r.kill_password};
  return RunAccess({ThisRadio(), __func__, radio, r.common, select, values}, TagAccessPacket::kKill,
                   [&](const SelectMask& mask) {
                     return TheTagField().Kill(r.kill_password, r.access_password, mask);
                   });
}
