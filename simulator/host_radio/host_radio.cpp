#include "simulator/host_radio/host_radio.h"

#include <mutex>

#include "common/text.h"

namespace ov410::simulator {
namespace {

constexpr RfidVersion kLibraryVersion = {2, 4, 0};
constexpr std::uint32_t kCookie = 7;

struct ListOfOne {
  RfidRadioList head;
  RfidRadioInfo* pointer;
  RfidRadioInfo radio;
};

}  // namespace

RadioState HostRadio::State() const {
  const std::lock_guard lock(mutex_);
  return state_;
}

void HostRadio::Change(const std::function<void(RadioState&)>& change) {
  const std::lock_guard lock(mutex_);
  change(state_);
}

RfidStatus HostRadio::Startup(RfidVersion* version) {
  if (!Admit("RFID_Startup")) return kFailure;
  Change([](RadioState& state) { state.started = true; });
  if (version) *version = kLibraryVersion;
  return RFID_OK;
}

RfidStatus HostRadio::Shutdown() {
  if (!Admit("RFID_Shutdown")) return kFailure;
  Change([](RadioState& state) { state.started = state.open = false; });
  return RFID_OK;
}

RfidStatus HostRadio::ListRadios(RfidRadioList* list) {
  const RadioState state = State();
  if (!Admit("RFID_RetrieveAttachedRadiosList") || !state.started) return kFailure;
  if (list->length != sizeof(*list)) return kFailure;

  list->radio_count = 0;
  if (!state.attached) return RFID_OK;
  if (list->total_length < sizeof(ListOfOne)) {
    list->total_length = sizeof(ListOfOne);
    return list_too_small_;
  }
  auto& block = *reinterpret_cast<ListOfOne*>(list);
  block.radio = {sizeof(block.radio), kCookie};
  block.pointer = &block.radio;
  block.head.radios = &block.pointer;
  block.head.radio_count = 1;
  return RFID_OK;
}

RfidStatus HostRadio::Open(std::uint32_t cookie, RfidHandle* handle) {
  if (!Admit("RFID_RadioOpen") || cookie != kCookie) return kFailure;
  const std::lock_guard lock(mutex_);
  if (!state_.started || !state_.attached || state_.open) return kFailure;
  state_.open = true;
  *handle = kHandle;
  return RFID_OK;
}

bool HostRadio::Admit(const char* function, const Values& values) {
  std::string call = function;
  for (const std::uint32_t value : values) {
    call += value <= UINT16_MAX ? Format(" %u", value) : Format(" 0x%08X", value);
  }
  calls_.Add(std::move(call));
  return !MustFail(function);
}

RfidStatus HostRadio::Call(const char* function, RfidHandle handle, const Values& values,
                           const std::function<void(RadioState&)>& effect) {
  if (!Admit(function, values) || handle != kHandle) return kFailure;
  const std::lock_guard lock(mutex_);
  if (!state_.open || !state_.attached) return kFailure;
  if (effect) effect(state_);
  return RFID_OK;
}

HostRadio& UhfrfidRadio() {
  // Never destroyed: libraries call their radio from their destructors while the process exits.
  static HostRadio* const radio = new HostRadio(UHFRFID_LIST_TOO_SMALL);
  return *radio;
}

}  // namespace ov410::simulator
