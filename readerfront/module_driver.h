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
// How a driver ends. These are the only words for it:
//
//   attached  The front's module: the exports find it, and it may read and report.
//   closed    Close, CloseForUnload or, on the legacy reader, CloseKeepingPort has run; only the
//             first of them counts (MarkClosed). The driver has forgotten the callback and the
//             window, and reports and starts nothing more. Its ReleaseDevice has asked its thread
//             to stop and let go of the device, but a thread that is still in a report may hold
//             the device until it returns: StillHoldsDevice says so.
//   retired   The front has taken it out of service (ReaderFront::Retire), before or after closing
//             it. Exports that found it earlier may still be in it, and so may its thread: each
//             holds a shared_ptr to it, for the application may disconnect from inside a report.
//   freed     Only the front frees a driver, in ReaderFront::FreeRetired, once the front's
//             shared_ptr is the last one and MayBeFreedOnThisThread allows the calling thread.
//             Freeing joins the thread. ReaderFront::Unload closes every driver for unload and
//             frees it at once.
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

  // After closing: whether the thread, still in a report, has yet to let go of the device.
  virtual bool StillHoldsDevice() const { return false; }

  // After closing: whether the calling thread may free the driver once nothing else holds it.
  virtual bool MayBeFreedOnThisThread() const { return true; }

  void TagIDMessageReturn(BYTE* buffer) override { reporter_.CopyLastTag(buffer); }
  void SetDuplicationCheck(int on) override { reporter_.SetDuplicationCheck(on); }
  int GetDuplicationCheck() override { return reporter_.GetDuplicationCheck(); }

 protected:
  static constexpr std::uint8_t kWeakestPowerLevel = 30;

  explicit ModuleDriver(SlotLayout layout) : reporter_(layout) {}

  // What closing does for each kind: asks the thread to stop, wakes it and lets go of the device.
  virtual void ReleaseDevice() = 0;
  virtual void ReleaseDeviceForUnload() { ReleaseDevice(); }

  // Enters the closed state. Gives false if the driver was closed before.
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
