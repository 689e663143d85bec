#pragma once

#include <atomic>
#include <optional>

#include "common/event.h"
#include "common/lock.h"
#include "readerfront/hostradio/radio_host.h"
#include "readerfront/module_driver.h"

namespace ov410::readerfront {

// The module behind the PZDRFID library.
class HostRadioBinding final : public ModuleDriver {
 public:
  HostRadioBinding() : ModuleDriver(SlotLayout::kCounted) { radio_free_.Set(); }

  bool Open();
  bool StillHoldsDevice() const override;

  const char* ModuleText() const override { return "UX-530367:1.0.0.1"; }
  bool IsConnected() override { return host_.IsOpen(); }
  std::optional<std::string> GetVersionText() override;
  bool GetStatus(ReaderStatusRecord& record) override;

  bool SetPowerLevel(std::uint8_t level) override;
  int GetPowerLevel() override;
  bool SetRegion(int region) override { return host_.SetRegion(region); }
  int GetRegion() override { return host_.GetRegion().value_or(0); }
  int GetChannelCount(int region) override;
  int SetChannel(int region, int channel, bool keep_channels) override;
  void SetDwellTime(int milliseconds) override;
  int GetDwellTime() override;
  int SetContinueMode(bool on) override { return host_.SetContinueMode(on); }
  int SetCarrierWave(bool on) override { return host_.SetCarrierWave(on); }

  bool ReadPortalID(TagCallback callback, int interval) override;
  bool SelectReadPortalID(TagCallback callback, ByteView mask, int interval) override;
  bool StopPortalID() override;

  bool WriteID(const BYTE* record, bool long_id) override;
  bool ReadID(BYTE* record, int& long_id) override;
  bool WriteUserData(const BYTE* record, int length) override;
  bool ReadUserData(BYTE* record, int length) override;
  bool WriteTagMemory(TagAddress address, ByteView data) override;
  bool ReadTagMemory(TagAddress address, std::span<BYTE> buffer) override;
  bool ReadEpcForSelection(std::span<BYTE> buffer) override;
  int ReadCode(TagAddress address, BYTE* code) override;
  bool WriteCode(TagAddress address, const Password& password) override;
  bool ChangeLock(LockArea area, LockAction action, const Password& password) override;
  bool LockTagMemory(const FrontLockRequest& request, const Password& password) override;
  bool KillTag(const Password& password) override;

 private:
  void ReleaseDevice() override;

  // Whether the thread is inside the host library's inventory, and so holds the radio.
  bool IsInInventory() const;

  void HostInventoryThread(const StopSignal& stop, DWORD interval);
  void RunInventories(const StopSignal& stop, DWORD interval);

  // Does not wait for a thread that is in a report to the caller.
  void EndInventory();

  // At most `length` bytes, in whole words.
  std::optional<Bytes> ReadMemory(TagAddress address, std::size_t length);

  RadioHost host_;

  // A reading that is started from a report waits here until the old one has left the library.
  Event radio_free_{Event::kAutoReset};
  std::atomic<bool> reporting_ = false;

  mutable CriticalSection lock_;
  bool in_inventory_ = false;
  bool close_left_to_thread_ = false;
};

}  // namespace ov410::readerfront
