#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "common/worker_thread.h"
#include "readerfront/reader_module.h"
#include "readerfront/tag_reporter.h"

namespace ov410::readerfront {

// The base of the five kinds: a module with a protocol code, a reporter and one thread.
//
// The application may disconnect from inside a report. So whatever runs in a driver, an export or
// its thread, holds a shared_ptr to it, and the front frees a closed driver only when none is left.
class ModuleDriver : public ReaderModule, public std::enable_shared_from_this<ModuleDriver> {
 public:
  // Only stores the code. SelectProtocol also tells the module, if it needs to know.
  void SetProtocolCode(int code) { protocol_code_ = code; }
  virtual void SelectProtocol(int code) { SetProtocolCode(code); }

  // Ends reading for good and lets go of the device. Closing again does nothing.
  void Close();

  // The same for when the library goes: it waits for the thread whatever that is doing, and spares
  // the module the commands and pauses that it can.
  void CloseForUnload();

  // After Close: whether the thread, still in a report, has yet to let go of the device.
  virtual bool HoldsDevice() const { return false; }

  // After Close: whether the calling thread may destroy the driver once nothing else holds it.
  virtual bool MayBeFreedHere() const { return true; }

  void TagIDMessageReturn(BYTE* buffer) override { reporter_.CopyLastTag(buffer); }
  void SetDuplicationCheck(int on) override { reporter_.SetDuplicationCheck(on); }
  int GetDuplicationCheck() override { return reporter_.GetDuplicationCheck(); }

 protected:
  static constexpr std::uint8_t kWeakestPowerLevel = 30;

  explicit ModuleDriver(SlotLayout layout) : reporter_(layout) {}

  // Each asks the thread to stop, wakes it and releases the device.
  virtual void OnClose() = 0;
  virtual void OnUnload() { OnClose(); }

  // Gives false if the driver has been closed before. From now on it reports and starts nothing.
  bool MarkClosed();
  bool IsClosed() const { return closed_; }

  int protocol_code() const { return protocol_code_; }
  TagReporter& reporter() { return reporter_; }
  WorkerThread& thread() { return thread_; }

  // False if the thread is running already.
  bool StartThread(WorkerThread::Body body);

  // False if the thread is to end, which it then does without touching the device.
  bool ReportFromThread(const StopSignal& stop, ByteView id, std::uint8_t protocol_code = 0);

  static void StoreVersion(std::string_view version, ReaderStatusRecord& record);

 private:
  std::atomic<int> protocol_code_ = 0;
  std::atomic<bool> closed_ = false;
  TagReporter reporter_;
  WorkerThread thread_;
};

}  // namespace ov410::readerfront
