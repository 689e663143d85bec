#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <optional>

#include "common/lock.h"
#include "common/serial_port.h"
#include "common/worker_thread.h"
#include "platform/posted_buffers.h"
#include "platform/scanners/barcode.h"
#include "platform/scanners/line_codec.h"
#include "platform/scanners/scan_request.h"

namespace ov410::platform {

// The plain serial 1D engine. It is read either by a thread that announces each barcode, or by a
// caller who waits for one.
class SerialEngine {
 public:
  explicit SerialEngine(ScanRequest& request) : request_(request) {}
  ~SerialEngine();

  // Both need the engine powered and closed, and leave it closed when they fail.
  bool OpenWithReadThread();
  bool OpenForWaiting();

  // Also switches the engine off.
  void Close();
  bool IsOpen() const { return port_.IsOpen(); }

  void SetNotifyWindow(HWND window) { window_ = window; }

  // The oldest barcode that was announced and not yet taken; without one, the barcode typed last,
  // unless another has come since.
  std::optional<Barcode> TakeBarcode();

  // Pulls the trigger and waits for a barcode.
  std::optional<Barcode> ScanAndWait();

  // How long ScanAndWait waits for each byte. Says whether the port took it.
  bool SetReadTimeout(DWORD milliseconds);
  DWORD read_timeout() const { return read_timeout_; }

 private:
  static constexpr DWORD kDefaultReadTimeout = 2000;

  bool OpenPort(const COMMTIMEOUTS& timeouts);
  void ApplyConfiguration(ByteView reply);
  std::optional<Bytes> AwaitLine();
  void Announce(const Barcode& barcode);
  void KeepTyped(const Barcode& barcode);
  void Scan1DReadThread(const StopSignal& stop);
  void Deliver(ByteView line);

  ScanRequest& request_;
  std::atomic<HWND> window_ = nullptr;
  std::atomic<DWORD> read_timeout_ = kDefaultReadTimeout;

  // The engine keeps its configuration, so neither of these is ever cleared.
  std::atomic<bool> configuration_sent_ = false;
  std::atomic<bool> code_id_letters_ = false;

  // An announced barcode, with the text that its message points to.
  struct Announced {
    Barcode barcode;
    WCHAR* posted_text;
  };
  static constexpr std::size_t kKeptBarcodes = 16;

  CriticalSection lock_;             // For the next three.
  std::deque<Announced> announced_;  // Oldest first; never more than there are posted texts.
  PostedBuffers<WCHAR, kLongestLine, kKeptBarcodes> posted_texts_;
  // Typing has delivered it, so it is owed to nobody, and the next barcode of either kind takes
  // its place: an application in key emulation, which never fetches, is not left behind by it.
  std::optional<Barcode> typed_;

  SerialPort port_;
  WorkerThread reader_;
};

}  // namespace ov410::platform
