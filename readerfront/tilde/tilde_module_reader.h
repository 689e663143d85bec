#pragma once

#include <optional>
#include <string_view>

#include "common/lock.h"
#include "readerfront/serial_module.h"
#include "readerfront/tilde/tilde_frames.h"

namespace ov410::readerfront {

// The "N" module.
class TildeModuleReader final : public SerialModule {
 public:
  TildeModuleReader() : SerialModule(SlotLayout::kPadded) {}

  const char* ModuleText() const override { return "UX-53:1.0.0.1"; }
  std::optional<std::string> GetVersionText() override;
  bool GetStatus(ReaderStatusRecord& record) override;
  bool SetPowerLevel(std::uint8_t level) override;
  int GetPowerLevel() override;

  bool ReadPortalID(TagCallback callback, int parameter) override;
  bool ReadPortalIDHWND(HWND window, int parameter) override;
  bool StopPortalID() override;
  bool Stop() override { return StopPortalID(); }

  bool WriteID(const BYTE* record, bool long_id) override;
  bool ReadID(BYTE* record, int& long_id) override;
  bool WriteUserData(const BYTE* record, int length) override;
  bool ReadUserData(BYTE* record, int length) override;
  bool WriteTagMemory(TagAddress address, ByteView data) override;
  bool ReadTagMemory(TagAddress address, std::span<BYTE> buffer) override;
  int ReadCode(TagAddress address, BYTE* code) override;
  bool WriteCode(TagAddress address, const Password& password) override;
  bool ChangeLock(LockArea area, LockAction action, const Password& password) override;
  bool LockTagMemory(const FrontLockRequest& request, const Password& password) override;
  bool KillTag(const Password& password) override;

 private:
  void WakeAndSend(ByteView bytes);

  // Sends a command, ends it after `working_time`, and gives what the module has sent.
  Bytes Execute(std::string_view command, DWORD working_time);

  // False if the module refuses.
  bool RefreshStatus();
  TildeStatusBlock GetStatusBlock();

  bool StartReading();

  std::optional<Bytes> ReadMemory(TagAddress address, std::size_t length, int passes);
  bool WriteMemory(TagAddress address, ByteView data, int passes, DWORD pause = 0);
  bool TagHolds(TagAddress address, const Password& password);
  bool SendLock(const FrontLockRequest& request, const Password& password);

  CriticalSection lock_;
  TildeStatusBlock status_;
};

}  // namespace ov410::readerfront
