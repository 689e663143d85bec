#pragma once

#include <windows.h>

#include <cstdint>

#include "common/lock.h"
#include "common/serial_port.h"
#include "common/worker_thread.h"
#include "platform/posted_buffers.h"
#include "platform/scanners/framed_codec.h"

namespace ov410::platform {

// The transport of the framed scan engine. What its data frames mean is the application's business.
class FramedEngine {
 public:
  ~FramedEngine();

  // Leaves the port closed when it fails, unless it fails because the engine is open.
  bool Open(HWND window);

  // Gives the last line result.
  int Close();

  void SendCommand(std::uint8_t number);
  void SendSynchronisation();
  bool SendAck();
  bool SendAbort();

 private:
  void NewScanReadThread(HWND window, const StopSignal& stop);
  void Handle(ByteView frame, HWND window);

  // Held from the making of a frame until it is written, so that the numbers go out in order.
  CriticalSection write_lock_;
  FrameWriter writer_;

  PostedBuffers<std::uint8_t, kLongestFrame, 64> posted_frames_;  // The read thread's.

  SerialPort port_;
  WorkerThread reader_;
};

}  // namespace ov410::platform
