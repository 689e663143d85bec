#include "readerfront/hostradio/radio_host.h"

#include <algorithm>
#include <cstddef>

#include "common/guarded.h"
#include "readerfront/chunked_transfer.h"

#define HOST(name) OV410_FIND_EXPORT(library_, name)

namespace ov410::readerfront {
namespace {

constexpr RfidStatus kNotCalled = -1;
constexpr std::int32_t kGoOn = 0;
constexpr std::int32_t kEndOperation = -1;

constexpr std::uint32_t kAntennaPort = 0;
constexpr std::uint32_t kNoPassword = 0;
constexpr int kListCalls = 22;
constexpr int kMemoryTries = 6;
constexpr int kLockTries = 11;
constexpr DWORD kPauseAfterKill = 900;

struct InventoryContext {
  const RadioHost::TagHandler& on_tag;
  const std::function<bool()>& going_on;
};

std::int32_t HostPacketCallback(RfidHandle, std::uint32_t size, const std::uint8_t* buffer,
                                void* context) {
  const auto& inventory = *static_cast<const InventoryContext*>(context);
  return Guarded(kEndOperation, [&] {
    const bool going_on = std::ranges::all_of(IdsInHostPackets({buffer, size}), inventory.on_tag) &&
                          inventory.going_on();
    return going_on ? kGoOn : kEndOperation;
  });
}

std::int32_t HostAccessCallback(RfidHandle, std::uint32_t size, const std::uint8_t* buffer,
                                void* context) {
  return Guarded(kEndOperation, [&] {
    return static_cast<AccessOutcome*>(context)->Absorb({buffer, size}) ? kGoOn : kEndOperation;
  });
}

RfidCommonParameters ReportingTo(AccessOutcome& outcome) {
  return {0, HostAccessCallback, &outcome, nullptr};
}

// A record of the library, with its size filled in and all else zero.
template <typename Record>
Record NewRecord() {
  Record record{};
  record.length = sizeof record;
  return record;
}

}  // namespace

// ---- Opening and closing ----

bool RadioHost::Open() {
  const auto start_up = HOST(RFID_Startup);
  const auto shut_down = HOST(RFID_Shutdown);
  const auto open_radio = HOST(RFID_RadioOpen);
  const auto set_response_mode = HOST(RFID_RadioSetResponseDataMode);
  RfidVersion library_version{};
  if (!start_up || !shut_down || !open_radio || !set_response_mode ||
      !HOST(RFID_RetrieveAttachedRadiosList) || !HOST(RFID_RadioSetPowerState) ||
      start_up(&library_version, 0) != RFID_OK) {
    return false;
  }

  const auto cookie = Guarded(std::optional<std::uint32_t>(), [&] { return FindFirstRadio(); });
  RfidHandle radio = 0;
  if (!cookie || open_radio(*cookie, &radio, 0) != RFID_OK) {
    shut_down();
    return false;
  }
  radio_ = radio;
  set_response_mode(radio, RFID_ALL_RESPONSES, 1);
  SetPowerState(PZDRFID_POWER_STANDBY);
  return true;
}

std::optional<std::uint32_t> RadioHost::FindFirstRadio() {
  // The library puts the radios behind the list's head, in the same block.
  std::vector<RfidRadioList> block = {NewRecord<RfidRadioList>()};
  block[0].total_length = sizeof(RfidRadioList);
  RfidStatus status = kNotCalled;
  const auto is_too_small = [&] {
    status = CallOr(kNotCalled, HOST(RFID_RetrieveAttachedRadiosList), block.data(), 0);
    return status == PZDRFID_LIST_TOO_SMALL;
  };

  // A radio that has just been started takes some calls to show up, and then needs more room.
  if (Retry(kListCalls, is_too_small)) {
    Retry(kListCalls, [&] {
      block.resize(block[0].total_length / sizeof(RfidRadioList) + 1);
      return !is_too_small();
    });
  }
  const RfidRadioList& list = block[0];
  if (status != RFID_OK || list.radio_count == 0 || !list.radios) return std::nullopt;
  return list.radios[0]->cookie;
}

void RadioHost::Close() {
  if (IsOpen()) {
    SetPowerState(PZDRFID_POWER_STANDBY);
    StopOperation();
    CallIfFound(HOST(RFID_RadioClose), radio_.exchange(0));
    CallIfFound(HOST(RFID_Shutdown));
  }
  library_.GiveUp();
}

// ---- Settings ----

std::optional<RfidVersion> RadioHost::MacVersion() {
  RfidVersion version{};
  const RfidStatus status = CallOr(kNotCalled, HOST(RFID_MacGetVersion), radio_, &version);
  return status == RFID_OK ? std::optional(version) : std::nullopt;
}

std::optional<RfidPortConfiguration> RadioHost::GetPortConfiguration() {
  auto port = NewRecord<RfidPortConfiguration>();
  const RfidStatus status =
      CallOr(kNotCalled, HOST(RFID_AntennaPortGetConfiguration), radio_, kAntennaPort, &port);
  return status == RFID_OK ? std::optional(port) : std::nullopt;
}

std::optional<std::uint32_t> RadioHost::GetPortSetting(PortField field) {
  const auto port = GetPortConfiguration();
  return port ? std::optional(*port.*field) : std::nullopt;
}

bool RadioHost::SetPortSetting(PortField field, std::uint32_t value) {
  auto port = GetPortConfiguration();
  if (!port) return false;
  *port.*field = value;
  return CallOr(kNotCalled, HOST(RFID_AntennaPortSetConfiguration), radio_, kAntennaPort, &*port) ==
         RFID_OK;
}

bool RadioHost::SetRegion(std::uint32_t region) {
  return CallOr(kNotCalled, HOST(RFID_MacSetRegion), radio_, region, nullptr) == RFID_OK;
}

std::optional<std::uint32_t> RadioHost::GetRegion() {
  std::uint32_t region = 0;
  const RfidStatus status = CallOr(kNotCalled, HOST(RFID_MacGetRegion), radio_, &region, nullptr);
  return status == RFID_OK ? std::optional(region) : std::nullopt;
}

int RadioHost::CountChannels() {
  int count = 0;
  for (std::uint32_t index = 0; index < PZDRFID_CHANNEL_COUNT; ++index) {
    std::uint32_t enabled = 0;
    CallIfFound(HOST(RFID_RadioSetConfigurationParameter), radio_, PZDRFID_CHANNEL_INDEX, index);
    CallIfFound(HOST(RFID_RadioGetConfigurationParameter), radio_, PZDRFID_CHANNEL_ENABLED,
                &enabled);
    if (enabled) ++count;
  }
  return count;
}

RfidStatus RadioHost::SetChannel(std::uint32_t channel, bool keep_others) {
  const auto set = HOST(RFID_RadioSetConfigurationParameter);
  const auto get = HOST(RFID_RadioGetConfigurationParameter);
  if (!set || !get) return 0;

  std::uint32_t frequency = 0;
  set(radio_, PZDRFID_CHANNEL_INDEX, channel);
  const RfidStatus status = get(radio_, PZDRFID_CHANNEL_FREQUENCY, &frequency);
  if (keep_others || status != RFID_OK) return status;

  for (std::uint32_t index = 0; index < PZDRFID_CHANNEL_COUNT; ++index) {
    if (index == channel) continue;
    set(radio_, PZDRFID_CHANNEL_INDEX, index);
    set(radio_, PZDRFID_CHANNEL_ENABLED, 0);
  }
  set(radio_, PZDRFID_CHANNEL_INDEX, 0);
  set(radio_, PZDRFID_CHANNEL_FREQUENCY, frequency);
  return set(radio_, PZDRFID_CHANNEL_ENABLED, 1);
}

RfidStatus RadioHost::SetContinueMode(bool on) {
  return CallOr(0, HOST(RFID_RadioSetOperationMode), radio_,
                on ? RFID_MODE_CONTINUOUS : RFID_MODE_LIMITED);
}

RfidStatus RadioHost::SetCarrierWave(bool on) {
  return CallOr(0, on ? HOST(RFID_RadioTurnCarrierWaveOn) : HOST(RFID_RadioTurnCarrierWaveOff),
                radio_);
}

// ---- Inventory ----

void RadioHost::SetSingulation() {
  constexpr RfidDynamicQ kDynamicQ = {.length = sizeof(RfidDynamicQ),
                                      .start_q = 7,
                                      .minimum_q = 0,
                                      .maximum_q = 15,
                                      .retry_count = 0,
                                      .toggle_target = 1,
                                      .threshold_multiplier = 4};
  const auto set_parameters = library_.Find<PzdrfidSetSingulationParameters>(
      TEXT("RFID_18K6CSetSingulationAlgorithmParameters"));
  const auto set_algorithm = HOST(RFID_18K6CSetCurrentSingulationAlgorithm);
  if (!set_parameters || !set_algorithm) return;
  set_parameters(radio_, RFID_DYNAMIC_Q, &kDynamicQ, 1);
  set_algorithm(radio_, RFID_DYNAMIC_Q);
}

void RadioHost::SetPowerState(std::uint32_t state) {
  CallIfFound(HOST(RFID_RadioSetPowerState), radio_, state);
}

bool RadioHost::Inventory(const TagHandler& on_tag, const std::function<bool()>& going_on) {
  InventoryContext context{on_tag, going_on};
  auto record = NewRecord<RfidInventory>();
  record.common = {0, HostPacketCallback, &context, nullptr};
  return CallOr(kNotCalled, HOST(RFID_18K6CTagInventory), radio_, &record, 1) == RFID_OK;
}

void RadioHost::StopOperation() {
  CallIfFound(HOST(RFID_RadioAbortOperation), radio_, 0);
  CallIfFound(HOST(RFID_RadioCancelOperation), radio_, 0);
}

// ---- Access to one tag ----

template <typename Record>
AccessOutcome RadioHost::Access(TagOperation<Record>* operation, Record record, int tries) {
  AccessOutcome outcome;
  if (!operation) return outcome;
  record.common = ReportingTo(outcome);
  SetPowerState(PZDRFID_POWER_FULL);
  Retry(tries, [&] {
    const bool radio_failed = operation(radio_, &record, 0) != RFID_OK;
    if (radio_failed) CallIfFound(HOST(RFID_MacClearError), radio_);
    return radio_failed || outcome.succeeded;
  });
  SetPowerState(PZDRFID_POWER_STANDBY);
  return outcome;
}

std::optional<Bytes> RadioHost::Read(TagAddress address, std::uint16_t words) {
  auto record = NewRecord<RfidRead>();
  record.bank = address.bank;
  record.word_offset = address.word;
  record.word_count = words;
  record.access_password = kNoPassword;
  AccessOutcome outcome = Access(HOST(RFID_18K6CTagRead), record, kMemoryTries);
  return outcome.succeeded ? std::optional(std::move(outcome.read_data)) : std::nullopt;
}

bool RadioHost::Write(TagAddress address, const std::vector<std::uint16_t>& words) {
  auto record = NewRecord<RfidWrite>();
  record.write_type = RFID_WRITE_SEQUENTIAL;
  record.sequential = NewRecord<RfidSequentialWords>();
  record.sequential.bank = address.bank;
  record.sequential.word_count = words.size();
  record.sequential.word_offset = address.word;
  record.sequential.words = words.data();
  record.verify = 1;
  record.verify_retry_count = 7;
  record.access_password = kNoPassword;
  return Access(HOST(RFID_18K6CTagWrite), record, kMemoryTries).succeeded;
}

bool RadioHost::LockTag(const Permissions& permissions, std::uint32_t access_password) {
  auto record = NewRecord<RfidLock>();
  std::ranges::copy(permissions, record.permissions);
  record.access_password = access_password;
  return Access(HOST(RFID_18K6CTagLock), record, kLockTries).succeeded;
}

bool RadioHost::Kill(std::uint32_t kill_password, std::uint32_t access_password) {
  const auto kill = HOST(RFID_18K6CTagKill);
  if (!kill) return false;
  AccessOutcome outcome;
  auto record = NewRecord<RfidKill>();
  record.common = ReportingTo(outcome);
  record.access_password = access_password;
  record.kill_password = kill_password;

  SetPowerState(PZDRFID_POWER_FULL);
  kill(radio_, &record, 0);
  Sleep(kPauseAfterKill);
  SetPowerState(PZDRFID_POWER_STANDBY);
  return outcome.Killed();
}

}  // namespace ov410::readerfront
