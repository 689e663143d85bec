// The radio, as the host library serves it, and the one tag operation that may run on it.
#pragma once

#include <uhfrfid.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/worker_thread.h"
#include "uhfradio/arguments.h"
#include "uhfradio/operation.h"
#include "uhfradio/results.h"

namespace ov410::uhfradio {

// For one thread at a time. A function that gives a bool says whether the radio did as it was told.
class UhfRadio {
 public:
  explicit UhfRadio(Results& results) : results_(results) {}
  ~UhfRadio() { KillOperationAndShutdown(); }

  // ---- Start-up and shut-down ----

  // Starts the host library anew and opens the first radio that has an antenna.
  bool StartRadio();

  // Both end a running operation and wait for it. Only the first lets it report its end.
  void ShutdownRadio();
  void KillOperationAndShutdown();

  std::optional<std::string> RadioVersionText() const;
  std::uint32_t band_bits() const { return band_bits_; }

  // ---- Settings, which are refused while an operation runs ----

  // Also sets the band's full power and the default transmit cycle.
  bool SelectBand(std::uint32_t band);

  std::uint32_t GetChannelCount() const;  // 0 if it fails.
  bool IsChannelOn(std::uint32_t channel) const;
  bool SetChannelState(std::uint32_t channel, bool on);
  bool SelectBandFrequencies(std::uint32_t channel);  // 0 is hopping.

  // In tenths of a dB below the radio's limit.
  bool SetAttenuation(std::uint32_t units);

  bool SetSingulation(std::uint32_t algorithm, std::uint16_t q, std::uint8_t session);
  bool SetEpcMask(const BitString& mask);

  // ---- Settings that are taken at any time ----

  bool SetTxCycle(std::int32_t on_time, std::uint32_t off_time);
  bool SetAirSpeed(std::uint32_t speed);

  // ---- Tag operations ----

  // One of these comes before Start.
  bool PrepareInventory(const OperationOptions& options, bool single_tag);
  bool PrepareAccess(const OperationOptions& options);
  bool PrepareAlarmScan(const OperationOptions& options);

  bool Start(std::shared_ptr<Operation> operation, const OperationOptions& options);
  // The one wait of the radio's checks: see Operation::StillRunsAfterWindUp. The library makes it
  // once in each call that needs the radio free, before it asks anything else of the radio.
  bool StillRunsAfterWindUp() const { return operation_ && operation_->StillRunsAfterWindUp(); }

  // Asks a running operation to end, and says whether none is running by then.
  bool TerminateOperation();

 private:
  // These do not wait.
  bool IsRunning() const { return operation_ && !operation_->HasEnded(); }
  bool IsReady() const { return handle_ != 0 && !IsRunning(); }
  bool OpenFirstUsableRadio();
  bool ReadProfile();
  void EnsurePowerState();
  bool SetPortPower(std::uint32_t power);
  bool ConfigurePort(DWORD time_out, std::uint32_t cycles);
  void AwaitThread();

  Results& results_;
  bool host_started_ = false;
  RfidVersion library_version_ = {};
  RfidVersion mac_version_ = {};
  RfidHandle handle_ = 0;
  std::uint32_t port_ = 0;
  std::uint32_t region_ = 0;
  std::uint32_t band_bits_ = 0;
  std::uint16_t power_limit_ = 0;
  std::uint8_t session_ = 0;
  std::shared_ptr<Operation> operation_;
  WorkerThread thread_;
};

// The shortest time for which the carrier can be on, in milliseconds, and the usual pause after it.
inline constexpr std::int32_t kShortestOnTime = 70;
inline constexpr std::uint32_t kDefaultOffTime = 100;

}  // namespace ov410::uhfradio
