#include "uhfradio/radio.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "common/text.h"
#include "uhfradio/tag_selection.h"

namespace ov410::uhfradio {
namespace {

constexpr std::uint32_t kMaxRadios = 8;
constexpr std::uint32_t kPortsThatQualify = 4;
constexpr std::uint32_t kPortCount = 16;
constexpr std::uint32_t kFullResponses = 3;
constexpr std::uint32_t kWorkingPowerState = 1;
constexpr std::uint32_t kLeastPower = 1;

constexpr std::uint32_t kManyCycles = 8192;
constexpr std::uint32_t kSingleTagCycles = 2;
constexpr DWORD kSingleTagDwellTime = 100;
constexpr DWORD kContinuousDwellTime = 60'000;

// The cookies of the attached radios; none if they cannot be listed.
std::vector<std::uint32_t> ListRadios() {
  OutputDebugStringW(TEXT("listing\n"));
  for (std::uint32_t size = sizeof(RfidRadioList);;) {
    const std::unique_ptr<std::byte[]> block(new (std::nothrow) std::byte[size]);
    if (!block) return {};
    auto* list = new (block.get()) RfidRadioList{sizeof(RfidRadioList), size};

    const RfidStatus status = RFID_RetrieveAttachedRadiosList(list, 0);
    if (status == UHFRFID_LIST_TOO_SMALL && list->total_length > size) {
      size = list->total_length;
      continue;
    }
    std::vector<std::uint32_t> cookies;
    if (status != RFID_OK) return cookies;
    for (std::uint32_t i = 0; i < std::min(list->radio_count, kMaxRadios); ++i) {
      cookies.push_back(list->radios[i]->cookie);
    }
    return cookies;
  }
}

std::optional<std::uint32_t> FirstEnabledPort(RfidHandle radio, std::uint32_t port_count) {
  for (std::uint32_t port = 0; port < port_count; ++port) {
    RfidPortStatus status = {.length = sizeof(status)};
    if (RFID_AntennaPortGetStatus(radio, port, &status) == RFID_OK &&
        status.state == RFID_PORT_ENABLED) {
      return port;
    }
  }
  return std::nullopt;
}

std::optional<RfidPortConfiguration> ReadPort(RfidHandle radio, std::uint32_t port) {
  RfidPortConfiguration configuration = {.length = sizeof(configuration)};
  if (RFID_AntennaPortGetConfiguration(radio, port, &configuration) != RFID_OK) return std::nullopt;
  return configuration;
}

std::string ToText(const RfidVersion& version) {
  return Format("%u.%u.%u", version.major, version.minor, version.patch);
}

}  // namespace

bool UhfRadio::StartRadio() {
  KillOperationAndShutdown();
  host_started_ = true;  // Even a start-up that fails must be undone.
  if (RFID_Startup(&library_version_, 0) != RFID_OK || !OpenFirstUsableRadio() ||
      RFID_MacGetVersion(handle_, &mac_version_) != RFID_OK || !ReadProfile()) {
    ShutdownRadio();
    return false;
  }
  EnsurePowerState();
  return true;
}

void UhfRadio::ShutdownRadio() {
  TerminateOperation();
  AwaitThread();
  operation_.reset();
  if (handle_ != 0) EnsurePowerState();
  handle_ = 0;
  if (std::exchange(host_started_, false)) RFID_Shutdown();
}

void UhfRadio::KillOperationAndShutdown() {
  if (operation_) operation_->Silence();
  ShutdownRadio();
}

std::optional<std::string> UhfRadio::RadioVersionText() const {
  constexpr std::size_t kProfilePrefixLength = 4;
  char buffer[PROFILE_VERSION_CAPACITY] = {};
  RfidVersion mac_version = {};
  if (!profileGetVersion(buffer) || RFID_MacGetVersion(handle_, &mac_version) != RFID_OK) {
    return std::nullopt;
  }
  std::string profile(TextAt(buffer, sizeof(buffer)));
  profile.erase(0, kProfilePrefixLength);
  return "api1.7.0i-lib" + ToText(library_version_) + "-prf" + profile + "-mac" +
         ToText(mac_version);
}

bool UhfRadio::SelectBand(std::uint32_t band) {
  if (!IsReady()) return false;
  const std::uint32_t region = profileGetRegionId(handle_, band);
  if (!profileSetRegion(handle_, region)) return false;
  region_ = region;
  SetPortPower(std::min<std::uint32_t>(power_limit_, profileGetRegionMaxPwr(region)));
  SetTxCycle(kShortestOnTime, kDefaultOffTime);
  return true;
}

std::uint32_t UhfRadio::GetChannelCount() const {
  return IsReady() ? profileGetBandChans(region_) : 0;
}

bool UhfRadio::IsChannelOn(std::uint32_t channel) const {
  int on = 0;
  return IsReady() && profileGetBandChannelState(handle_, region_, channel, &on) && on;
}

bool UhfRadio::SetChannelState(std::uint32_t channel, bool on) {
  return IsReady() && profileChangeBandChannelState(handle_, region_, channel, on);
}

bool UhfRadio::SelectBandFrequencies(std::uint32_t channel) {
  return IsReady() && profileSelectBandFrequencies(handle_, region_, channel);
}

bool UhfRadio::SetAttenuation(std::uint32_t units) {
  return IsReady() && SetPortPower(units >= power_limit_ ? kLeastPower : power_limit_ - units);
}

bool UhfRadio::SetSingulation(std::uint32_t algorithm, std::uint16_t q, std::uint8_t session) {
  if (!IsReady() || !SetSingulationAlgorithm(handle_, algorithm, q)) return false;
  session_ = session;
  return true;
}

bool UhfRadio::SetEpcMask(const BitString& mask) {
  return IsReady() && SetSelectCriterion(handle_, kFirstEpcWord, mask);
}

bool UhfRadio::SetTxCycle(std::int32_t on_time, std::uint32_t off_time) {
  return handle_ != 0 &&
         profileSetTxCycle(handle_, region_, std::max(on_time, kShortestOnTime), off_time);
}

bool UhfRadio::SetAirSpeed(std::uint32_t speed) {
  return handle_ != 0 && profileSetAirSpeed(handle_, region_, speed);
}

bool UhfRadio::PrepareInventory(const OperationOptions& options, bool single_tag) {
  if (!IsReady() || !SetQueryGroup(handle_, options.selecting, session_)) return false;
  return single_tag ? ConfigurePort(kSingleTagDwellTime, kSingleTagCycles)
                    : ConfigurePort(options.time_out, kManyCycles);
}

bool UhfRadio::PrepareAccess(const OperationOptions& options) {
  return IsReady() && SetQueryGroup(handle_, options.selecting) &&
         ConfigurePort(options.time_out, kManyCycles);
}

bool UhfRadio::PrepareAlarmScan(const OperationOptions& options) {
  return IsReady() && ConfigurePort(options.time_out, kManyCycles);
}

bool UhfRadio::Start(std::shared_ptr<Operation> operation, const OperationOptions& options) {
  if (!IsReady() || !operation->CanRun()) return false;
  AwaitThread();
  const Operation::Context context = {
      .radio = handle_,
      .mac_version = mac_version_.major << 16 | mac_version_.minor << 8 | mac_version_.patch,
      .options = options,
      .results = &results_};
  if (!thread_.Start([=](const StopSignal&) { operation->RunOperation(context); })) return false;
  operation_ = std::move(operation);
  return true;
}

bool UhfRadio::TerminateOperation() {
  if (!operation_ || operation_->HasEnded()) return true;
  operation_->RequestEnd();
  RFID_RadioTerminateOperation(handle_, 0);
  return operation_->HasEnded();
}

bool UhfRadio::OpenFirstUsableRadio() {
  for (const std::uint32_t cookie : ListRadios()) {
    RfidHandle radio = 0;
    if (RFID_RadioOpen(cookie, &radio, 0) != RFID_OK) continue;
    RFID_RadioSetResponseDataMode(radio, RFID_ALL_RESPONSES, kFullResponses);
    if (FirstEnabledPort(radio, kPortsThatQualify)) {
      handle_ = radio;
      return true;
    }
  }
  return false;
}

bool UhfRadio::ReadProfile() {
  if (!profileInitProfile(handle_)) return false;
  const auto port = FirstEnabledPort(handle_, kPortCount);  // The profile may have changed it.
  if (!port) return false;
  port_ = *port;
  std::int32_t rssi_reference = 0;  // A profile without one could not rate a signal.
  return profileGetTxLimitLevel(handle_, &power_limit_) &&
         profileGetRssiReference(handle_, &rssi_reference) &&
         profileGetRegionCapability(handle_, &band_bits_);
}

void UhfRadio::EnsurePowerState() {
  std::uint32_t state = 0;
  if (RFID_RadioGetPowerState(handle_, &state) == RFID_OK && state != kWorkingPowerState) {
    RFID_RadioSetPowerState(handle_, kWorkingPowerState);
  }
}

// Says whether the port has that power now.
bool UhfRadio::SetPortPower(std::uint32_t power) {
  auto configuration = ReadPort(handle_, port_);
  if (!configuration) return false;
  const std::uint32_t old_power = std::exchange(configuration->power, power);
  return RFID_AntennaPortSetConfiguration(handle_, port_, &*configuration) == RFID_OK ||
         old_power == power;
}

bool UhfRadio::ConfigurePort(DWORD time_out, std::uint32_t cycles) {
  auto configuration = ReadPort(handle_, port_);
  if (!configuration) return false;
  configuration->inventory_cycles = cycles;
  configuration->dwell_time = time_out == 0 ? kContinuousDwellTime : time_out;
  RFID_RadioSetOperationMode(handle_, time_out == 0 ? RFID_MODE_CONTINUOUS : RFID_MODE_LIMITED);
  RFID_AntennaPortSetConfiguration(handle_, port_, &*configuration);
  return true;
}

// The worker never calls the application, so this wait need not answer messages as a join would.
// That lets the caller keep its lock, and leaves nothing for WorkerThread itself to wait for.
//
// The worker itself comes here when its release of the library is the last one, and the library is
// unloaded on it: its operation has returned, so it has no handle, and Join leaves it alone.
void UhfRadio::AwaitThread() {
  if (const HANDLE thread = thread_.handle()) WaitForSingleObject(thread, INFINITE);
  thread_.Join();
}

}  // namespace ov410::uhfradio
