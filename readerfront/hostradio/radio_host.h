#pragma once

#include <pzdrfid.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/bytes.h"
#include "readerfront/gen2_tag.h"
#include "readerfront/hostradio/host_reports.h"
#include "readerfront/module_library.h"

namespace ov410::readerfront {

// The PZDRFID library and its first radio. Where the library, or a function that it needs, is
// missing, an operation does nothing and fails.
class RadioHost {
 public:
  using PortField = std::uint32_t RfidPortConfiguration::*;
  using Permissions = std::array<std::uint32_t, kLockAreas>;

  // Gets each tag's ID, and gives false to end the inventory.
  using TagHandler = std::function<bool(ByteView id)>;

  RadioHost() : library_(TEXT("PZDRFID.dll")) {}

  bool Open();
  void Close();
  bool IsOpen() const { return radio_ != 0; }

  std::optional<RfidVersion> MacVersion();
  std::optional<std::uint32_t> GetPortSetting(PortField field);
  bool SetPortSetting(PortField field, std::uint32_t value);

  bool SetRegion(std::uint32_t region);
  std::optional<std::uint32_t> GetRegion();
  int CountChannels();

  // These give the library's status, and 0 also if they could not call it.
  RfidStatus SetChannel(std::uint32_t channel, bool keep_others);
  RfidStatus SetContinueMode(bool on);
  RfidStatus SetCarrierWave(bool on);

  // ---- Inventory ----

  void SetSingulation();
  void SetPowerState(std::uint32_t state);

  // Runs one inventory to its end. `going_on` is asked whenever the radio has something to say.
  bool Inventory(const TagHandler& on_tag, const std::function<bool()>& going_on);
  void StopOperation();

  // ---- Access to one tag. Reading and writing use no password. ----

  std::optional<Bytes> Read(TagAddress address, std::uint16_t words);
  bool Write(TagAddress address, const std::vector<std::uint16_t>& words);
  bool LockTag(const Permissions& permissions, std::uint32_t access_password);
  bool Kill(std::uint32_t kill_password, std::uint32_t access_password);

 private:
  template <typename Record>
  using TagOperation = RfidStatus(RfidHandle, const Record*, std::uint32_t);

  // Repeats the operation while the radio works but the tag does not go along.
  template <typename Record>
  AccessOutcome Access(TagOperation<Record>* operation, Record record, int tries);

  std::optional<std::uint32_t> FindFirstRadio();
  std::optional<RfidPortConfiguration> GetPortConfiguration();

  ModuleLibrary library_;
  std::atomic<RfidHandle> radio_ = 0;
};

}  // namespace ov410::readerfront
