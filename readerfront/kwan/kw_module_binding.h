#pragma once

#include <atomic>
#include <optional>
#include <string_view>

#include "common/text.h"
#include "readerfront/module_driver.h"
#include "readerfront/module_library.h"

namespace ov410::readerfront {

// The KWAN module, through its own library.
class KwModuleBinding final : public ModuleDriver {
 public:
  KwModuleBinding() : ModuleDriver(SlotLayout::kCounted), library_(TEXT("NORBELRFID.dll")) {}

  bool Connect(const WideString& port_name);

  // The library runs from timers of the thread that connected, so only that thread can know that
  // none of its code is running.
  bool MayBeFreedOnThisThread() const override { return GetCurrentThreadId() == library_thread_; }

  const char* ModuleText() const override { return "UX-520367:1.0.0.1"; }
  bool IsConnected() override;
  std::optional<std::string> GetVersionText() override;
  bool GetStatus(ReaderStatusRecord& record) override;

  bool SetPowerLevel(std::uint8_t level) override;
  int GetPowerLevel() override;
  int SetFrequency(double start, double end, double step, int mode) override;
  int SetGen2QValue(int q) override;
  int GetGen2QValue() override;
  void SetModulation(bool on) override;
  int SetPlainCarrier(bool on) override;
  bool WriteReaderRegister(int value) override;

  bool ReadPortalID(TagCallback callback, int interval) override;
  bool ReadPortalIDHWND(HWND window, int parameter) override;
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
  static int KwTagCallback(int length, BYTE* data, void* context);

  void ReleaseDevice() override;
  void BeginReading();
  void FinishReading();
  void KwRestartThread(const StopSignal& stop);

  bool SetMemoryBank(int bank);
  bool ReadFromBank(std::size_t byte_offset, std::span<BYTE> buffer);
  std::optional<Bytes> ReadMemory(TagAddress address, std::size_t length, int passes);
  bool WriteMemory(TagAddress address, ByteView data, int passes);
  bool LockTag(const FrontLockRequest& request, DWORD password, int tries);

  ModuleLibrary library_;
  const DWORD library_thread_ = GetCurrentThreadId();
  std::atomic<bool> connected_ = false;
  std::atomic<bool> reading_ = false;

  // Set from the start of a reading until its first tag has been handled, and during every other.
  std::atomic<bool> hold_restarts_ = false;
};

}  // namespace ov410::readerfront
