#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/lock.h"
#include "readerfront/legacy/legacy_link.h"
#include "readerfront/legacy/legacy_status.h"
#include "readerfront/legacy/owed_stop.h"
#include "readerfront/module_driver.h"

namespace ov410::readerfront {

// The legacy reader, as far as it is the same under every protocol code. The port is the front's:
// it stays open while one code's object gives way to another's.
class LegacyReader : public ModuleDriver {
 public:
  // Null for a code that the reader does not have.
  static std::shared_ptr<LegacyReader> ForProtocol(int code, ModulePort& port);

  // Whether a reader answers on that port, which is left closed if not.
  bool Open(const WCHAR* port_name, DWORD baud_rate);

  // As Close, but leaves the port open and the reader at rest, for the object of another code.
  void CloseKeepingPort();

  const char* ModuleText() const override { return "UX-31:1.0.0.1"; }
  bool IsConnected() override;
  bool IsPortOpen() override { return port_.IsOpen(); }
  std::optional<std::string> GetVersionText() override;
  std::optional<std::string> GetChipVersion() override;
  int GetTemperature() override;
  bool GetStatus(ReaderStatusRecord& record) override;

  bool SetPower(bool on) override;
  bool SetPowerLevel(std::uint8_t level) override;
  bool SetWritePowerLevel(std::uint8_t level) override;
  bool SoftReset() override;
  bool Stop() override { return Link().Stop(); }
  void FrequencyHopping() override;
  void FrequencyFix() override;
  void FrequencyChg() override;
  void FrequencyChgIndex(std::uint8_t index) override;

 protected:
  enum class Reading { kTags, kUserData };

  // Gives false if the thread is to end.
  using FrameHandler = std::function<bool(const StopSignal&, ByteView frame)>;

  LegacyReader(ModulePort& port, PowerScale scale);

  ModulePort& port() { return port_; }

  // The link for a caller's command, which must not cross the last words of a stopped reading
  // (FinishStoppedReading). A thread's body makes a link of its own.
  LegacyLink Link();
  bool Command(const LegacyCommand& command, ByteView arguments = {});
  bool Command(const LegacyCommand& command, std::uint8_t argument);

  // Ends any reading, and names who gets the tags of the next.
  void PrepareReading(TagCallback callback, HWND window);
  void StartReading(Reading reading, WorkerThread::Body body);

  // Sends an inventory frame and hands `handle` each frame that answers it.
  void StartPortalRead(ByteView inventory, FrameHandler handle);

  bool IsBusyWith(Reading reading) { return thread().IsRunning() && reading_ == reading; }

  // Does not wait: the thread sends the reader its stop as it ends.
  void RequestEndOf(Reading reading);

  // Waits for the thread of a reading that was asked to end, and sees that the reader has had its
  // stop. Returns at once while a reading runs, for a command may be sent beside it.
  void FinishStoppedReading();

 private:
  void ReleaseDevice() override;
  void ReleaseDeviceForUnload() override;

  void EndAnyReading();
  void CacheVersion(std::optional<std::string> version);

  ModulePort& port_;
  const PowerScale scale_;

  std::atomic<Reading> reading_ = Reading::kTags;
  OwedStop owed_stop_;

  CriticalSection lock_;
  std::optional<std::string> cached_version_;
};

}  // namespace ov410::readerfront
