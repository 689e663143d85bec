#include "platform/scanners/framed_engine.h"

#include <ov410/ov410lib.h>

#include "platform/scanners/engine_lines.h"
#include "platform/scanners/engine_port.h"

namespace ov410::platform {

FramedEngine::~FramedEngine() { CloseEnginePort(port_, reader_); }

bool FramedEngine::Open(HWND window) {
  constexpr DWORD kBaudRate = 19200;
  if (port_.IsOpen()) return false;
  NewScanPowerUp();
  const auto state = OpenEnginePort(port_, WithWriteLimit(kReadWhatComes, kBaudRate));
  const bool reading =
      state && StartEnginePort(port_, ForBinaryData(With8N1(*state, kBaudRate))) &&
      reader_.Start([this, window](const StopSignal& stop) { NewScanReadThread(window, stop); });
  if (!reading) port_.Close();
  return reading;
}

int FramedEngine::Close() {
  CloseEnginePort(port_, reader_);
  return NewScanPowerDown();
}

void FramedEngine::SendCommand(std::uint8_t number) {
  const Lock lock(write_lock_);
  port_.Write(writer_.Command(number));
}

void FramedEngine::SendSynchronisation() {
  const Lock lock(write_lock_);
  port_.Write(writer_.Synchronisation());
}

bool FramedEngine::SendAck() {
  const Lock lock(write_lock_);
  return port_.Write(writer_.Ack());
}

bool FramedEngine::SendAbort() {
  const Lock lock(write_lock_);
  return port_.Write(writer_.Abort());
}

void FramedEngine::NewScanReadThread(HWND window, const StopSignal& stop) {
  FrameReader frames;
  while (!stop.Requested()) {
    std::uint8_t byte = 0;
    if (!port_.ReadArriving({&byte, 1}, stop)) {
      if (stop.Requested()) break;
      frames = {};
      stop.Sleep(kPauseAfterFailure);
    } else if (const auto frame = frames.Add(byte)) {
      Handle(*frame, window);
    }
  }
}

void FramedEngine::Handle(ByteView frame, HWND window) {
  const Lock lock(write_lock_);  // No command may come between a frame and all of its answer.
  switch (ClassifyFrame(frame)) {
    case EngineFrame::kData:
      SendAck();
      PostMessageW(window, MSG_NEWSCAN_FRAME, reinterpret_cast<WPARAM>(posted_frames_.Keep(frame)),
                   frame.size());
      break;
    case EngineFrame::kNoData:
      PostMessageW(window, MSG_NEWSCAN_FRAME, 0, 0);
      SendAbort();
      break;
    case EngineFrame::kRefusal:
      SendAbort();
      break;
    case EngineFrame::kDone:
      SendAck();
      writer_.AdvanceFrameCounter();
      break;
    case EngineFrame::kOther:
      break;
  }
}

}  // namespace ov410::platform
