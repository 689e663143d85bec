#include "uhfradio/operation.h"

#include <optional>
#include <string>

#include "common/guarded.h"
#include "uhfradio/battery.h"
#include "uhfradio/host_errors.h"

namespace ov410::uhfradio {
namespace {

// How long a radio may take to wind an operation up before it counts as busy, in milliseconds.
constexpr DWORD kWindUpTime = 500;

}  // namespace

Operation::Operation() : parser_([this](const RadioEvent& event) { OnRadioEvent(event); }) {}

void Operation::RunOperation(const Context& context) {
  context_ = context;
  const bool reported = Guarded(false, [this] {
    RunRounds();
    about_to_end_ = true;
    if (!round().error_text.empty()) {
      Report({kHostErrorValue, MapHostErrorText(round().error_text)});
    }
    ReportEnd();
    return true;
  });
  if (!reported || silenced_) {
    outcome_ = {.value = kCommandError.value};
    result_ok_ = false;
  }
  ended_.Set();
}

void Operation::RequestEnd() {
  Abort();
  end_requested_.Set();
}

void Operation::Silence() {
  if (!about_to_end_) silenced_ = true;
}

bool Operation::StillRunsAfterWindUp() const {
  return !ended_.Wait(about_to_end_ ? kWindUpTime : 0);
}

RfidCommonParameters Operation::CommonParameters(std::uint32_t tag_stop_count) {
  return {.tag_stop_count = tag_stop_count, .callback = OnHostPackets, .context = this};
}

void Operation::Report(ResultCode code) {
  result_ok_ = code == kOk;
  if (!silenced_) context_.results->Report(code, sync());
}

std::int32_t Operation::OnHostPackets(RfidHandle, std::uint32_t size, const std::uint8_t* buffer,
                                      void* operation) {
  Operation& self = *static_cast<Operation*>(operation);
  return Guarded(true, [&] {
    if (buffer) self.parser_.Parse({buffer, size});
    return self.IsAborted();
  });
}

void Operation::RunRounds() {
  const DWORD time_out = context_.options.time_out;
  std::optional<std::uint32_t> begin_time;
  do {
    parser_.BeginRound();
    if (CallHost() != RFID_OK) RFID_MacClearError(context_.radio);

    // A round that the radio has not ended means that it is gone, and every further call would come
    // back at once.
    if (parser_.failed() || IsAborted() || !round().end_time) return;

    if (!begin_time) begin_time = round().begin_time.value_or(*round().end_time);
    if (time_out != 0 && *round().end_time - *begin_time >= time_out) return;
  } while (PrepareNextRound());
}

void Operation::Abort() {
  aborted_ = true;
  about_to_end_ = true;
}

void Operation::OnRadioEvent(const RadioEvent& event) {
  if (silenced_) return;
  Results& results = *context_.results;
  switch (event.kind) {
    case RadioEvent::kTagFound:
      OnTagFound(event);
      break;
    case RadioEvent::kTagAddressed:
      tag_seen_ = true;
      results.StoreAddressedTag(event.data, sync());
      break;
    case RadioEvent::kCommandDone:
      if (!IsAtLastStep()) break;
      NoteAnswer();
      Report(kSuccess);
      break;
    case RadioEvent::kDataRead:
      tag_seen_ = true;
      NoteAnswer();
      results.StoreData(event.data, sync());
      break;
    case RadioEvent::kSilentAnswer:
      NoteAnswer();
      break;
    case RadioEvent::kCarrierSwitched:
      if (!IsBatteryLow()) break;
      Abort();
      Report(kLowBattery);
      break;
    case RadioEvent::kAlarm:
      Report(kEasAlarm);
      break;
  }
}

void Operation::OnTagFound(const RadioEvent& event) {
  Results& results = *context_.results;
  results.AwaitTurnOfTag(end_requested_, sync());
  if (silenced_) return;

  tag_seen_ = true;
  if (EndsAtFirstTag()) Abort();
  const std::int32_t strength =
      profileRSSI2Power(context_.radio, event.narrow_band_reading, event.wide_band_reading);
  results.StoreFoundTag(event.data, strength, sync());
}

void Operation::NoteAnswer() {
  answered_ = true;
  about_to_end_ = true;
}

}  // namespace ov410::uhfradio
