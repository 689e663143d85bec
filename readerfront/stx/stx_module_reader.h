#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/lock.h"
#include "readerfront/serial_module.h"
#include "readerfront/stx/register_block.h"
#include "readerfront/text_field.h"

namespace ov410::readerfront {

// The "M" module.
class StxModuleReader final : public SerialModule {
 public:
  // The status text is the front's, for a caller's record points to it after this object is gone.
  explicit StxModuleReader(StatusText& status_text)
      : SerialModule(SlotLayout::kCounted), status_text_(status_text) {}

  void SelectProtocol(int code) override;

  // Ends the module's stream of tags, also one that an earlier process left running.
  void StopReading();

  const char* ModuleText() const override { return "UX-52:1.0.0.1"; }
  std::optional<std::string> GetVersionText() override;
  bool GetStatus(ReaderStatusRecord& record) override;
  bool SetPowerLevel(std::uint8_t level) override;
  int GetPowerLevel() override;

  bool ReadPortalID(TagCallback callback, int parameter) override;
  bool ReadPortalIDHWND(HWND window, int parameter) override;
  bool StopPortalID() override;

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
  void ReleaseDevice() override;

  bool SendFrame(std::string_view command, ByteView parameters);

  // The data of a good reply, which is looked for after `delay`.
  std::optional<Bytes> Ask(std::string_view command, ByteView parameters, DWORD delay = 0);
  bool SetRegister(std::uint8_t number, std::uint8_t value, DWORD delay = 0);

  // Asks for the version, if there is a record to fill, and the registers.
  bool RefreshStatus(ReaderStatusRecord* record);

  bool StartReading(DWORD reply_delay);
  void StxReadThread(const StopSignal& stop);

  // False, with nothing sent, also if the transfer lies beyond the module's reach.
  bool SelectBank(TagAddress address, std::size_t length);
  std::optional<Bytes> AccessWord(std::string_view command, std::size_t byte_address,
                                  ByteView word = {});
  std::optional<Bytes> ReadMemory(TagAddress address, std::size_t length);
  void SendPasswords(ByteView access_password, ByteView kill_password);

  StatusText& status_text_;
  CriticalSection lock_;
  RegisterBlock registers_;
};

}  // namespace ov410::readerfront
