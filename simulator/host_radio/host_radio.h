// A UHF radio module together with the host library that drives it. The stand-ins for uhfrfid and
// PZDRFID are export files over this class, whose objects stay when they are unloaded.
#pragma once

#include <uhfrfid.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "simulator/tag_field.h"
#include "simulator_support.h"

namespace ov410::simulator {

struct RadioState {
  // ---- What is fitted ----
  bool attached = true;
  RfidVersion mac_version = {1, 3, 21};
  std::uint32_t enabled_port = 0;
  std::uint32_t band_bits = 0xFF;
  std::uint16_t power_limit = 300;

  // ---- What the host has set ----
  bool started = false;
  bool open = false;
  std::uint32_t power_state = 0;
  std::uint32_t operation_mode = RFID_MODE_LIMITED;
  RfidPortConfiguration port = {sizeof(port), 300, 2000, 8192, {}};
  RfidFixedQ fixed_q = {sizeof(fixed_q), 4, {}};
  RfidDynamicQ dynamic_q = {sizeof(dynamic_q), 4, 0, 15, 0, 1, 4};
  RfidTagGroup group = {};
  SelectMask criterion;
  std::uint64_t disabled_channels = 0;  // Bit 0 is channel 1.
  bool eas_armed = false;               // Whether an alarm scan finds anything.

  // ---- Of PZDRFID only ----
  std::uint32_t region = 0;
  std::uint32_t chosen_channel = 0;
  std::map<std::pair<std::uint32_t, std::uint16_t>, std::uint32_t> channel_parameters;

  // ---- Tag operations ----
  bool busy = false;
  bool asked_to_end = false;

  // Each entry stands in for one coming operation, which then leaves the tags alone and only hands
  // these bytes to its callback, as one buffer, after the time of one round.
  std::deque<Bytes> scripted_operations;
};

// Any thread may use it at any time. On the layer, wince::control::MakeFail makes a host function
// fail by name.
class HostRadio {
 public:
  using Values = std::vector<std::uint32_t>;

  static constexpr RfidHandle kHandle = 0x00010001;
  static constexpr RfidStatus kFailure = -9999;

  explicit HostRadio(RfidStatus list_too_small) : list_too_small_(list_too_small) {}

  // ---- For tests, and for the radio's own operations ----

  RadioState State() const;
  void Change(const std::function<void(RadioState&)>& change);

  // The host calls since the last time. Each is the function's name and then the values that it
  // was given, less the handle, lengths and pointers: "RFID_RadioSetOperationMode 1". Values
  // beyond 16 bits are written as 0x....
  std::vector<std::string> TakeCalls() { return calls_.Take(); }

  // ---- For the export files ----

  RfidStatus Startup(RfidVersion* version);
  RfidStatus Shutdown();
  RfidStatus ListRadios(RfidRadioList* list);
  RfidStatus Open(std::uint32_t cookie, RfidHandle* handle);

  // Records a call, and says whether it is to succeed.
  bool Admit(const char* function, const Values& values = {});

  // A call to the open radio: records it and, unless it is to fail, applies `effect`.
  RfidStatus Call(const char* function, RfidHandle handle, const Values& values,
                  const std::function<void(RadioState&)>& effect = {});

 private:
  const RfidStatus list_too_small_;
  mutable Mutex mutex_;
  RadioState state_;
  Journal<std::string> calls_;
};

// The radio behind uhfrfid.
HostRadio& UhfrfidRadio();

}  // namespace ov410::simulator
