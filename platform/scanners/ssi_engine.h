#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <optional>
#include <span>

#include "common/event.h"
#include "common/lock.h"
#include "common/serial_port.h"
#include "common/worker_thread.h"
#include "platform/scanners/barcode.h"
#include "platform/scanners/scan_request.h"
#include "platform/scanners/ssi_codec.h"

namespace ov410::platform {

// The 1D engine that speaks SSI.
class SsiEngine {
 public:
  explicit SsiEngine(ScanRequest& request) : request_(request) {}
  ~SsiEngine();

  // Opens, wakes and configures an engine that is powered. After a failure, call SsiClose.
  bool SsiInit();

  // Sends the engine to sleep, with its supply on, and forgets the window.
  void SsiClose();
  bool IsOpen() const { return port_.IsOpen(); }

  // Until there is a window, barcodes are only queued: neither announced nor typed.
  void SsiSetNotifyWindow(HWND window);

  // The oldest queued barcode, or one without a text.
  Barcode SsiFetchDecode();

 private:
  bool SsiOpenPort();
  bool StartReading();
  bool Configure();
  void SsiShutdown();

  bool Send(const char* name, ByteView bytes);

  // Gives false if the request could not be sent or was refused. Silence counts as consent.
  bool Request(const char* name, ByteView packet);

  void SsiReadThread(const StopSignal& stop);
  std::optional<ByteView> Receive(std::span<std::uint8_t> buffer, const StopSignal& stop);
  void Dispatch(const SsiPacket& packet);
  void HandleResponse(const char* name, const SsiPacket& packet);
  void HandleDecode(const SsiPacket& packet);

  ScanRequest& request_;
  std::atomic<HWND> window_ = nullptr;
  Event sync_event_{Event::kAutoReset};  // The read thread has started, or has queued a response.

  CriticalSection lock_;  // For the queues, which outlast a close.
  std::deque<SsiOpcode> response_queue_;
  std::deque<SsiDecodeEntry> decode_queue_;

  SerialPort port_;
  WorkerThread reader_;
};

}  // namespace ov410::platform
