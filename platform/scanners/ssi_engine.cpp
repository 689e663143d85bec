#include "platform/scanners/ssi_engine.h"

#include <ov410/ov410lib.h>

#include <string>
#include <utility>

#include "common/stopwatch.h"
#include "platform/scanners/debug_trace.h"
#include "platform/scanners/engine_lines.h"
#include "platform/scanners/engine_port.h"
#include "platform/scanners/keyboard_wedge.h"

namespace ov410::platform {
namespace {

constexpr DWORD kBaudRate = 9600;
// In milliseconds.
constexpr DWORD kResponseLimit = 3000;
constexpr DWORD kPauseBetweenSteps = 100;
constexpr DWORD kPauseBeforeTyping = 100;

// Pairs of a parameter's number and its value, and the numbers that are then read back.
constexpr std::uint8_t kEngineSettings[] = {0x80, 0x00, 0x8A, 0x08, 0x2D, 0x02, 0xEE,
                                            0x01, 0xEB, 0x00, 0x9F, 0x01, 0x88, 0xFF};
constexpr std::uint8_t kRequestedParameters[] = {0x80, 0x8A, 0x2D, 0xEE, 0xEB, 0x9F};

// Beyond this, nobody is reading the queue, and its oldest entry makes room.
constexpr std::size_t kLongestQueue = 4096;

template <typename Entry>
void Enqueue(std::deque<Entry>& queue, Entry entry) {
  if (queue.size() == kLongestQueue) queue.pop_front();
  queue.push_back(std::move(entry));
}

template <typename Entry>
std::optional<Entry> Dequeue(std::deque<Entry>& queue) {
  if (queue.empty()) return std::nullopt;
  std::optional<Entry> oldest = std::move(queue.front());
  queue.pop_front();
  return oldest;
}

// Traces the system's last error, and gives false.
bool FailedTo(const char* action) {
  DebugTrace("Failed to %s { 0x%08X }\n", action, static_cast<unsigned>(GetLastError()));
  return false;
}

void TracePacket(const char* direction, const char* name, ByteView bytes) {
  DebugTrace("%s %s { %zu }\n", direction, name, bytes.size());
  DebugHexDump(bytes);
}

}  // namespace

SsiEngine::~SsiEngine() { CloseEnginePort(port_, reader_); }

bool SsiEngine::SsiInit() { return SsiOpenPort() && StartReading() && Configure(); }

void SsiEngine::SsiClose() {
  SsiShutdown();
  SupplyOn();
  ReleaseTrigger();
  SetWakeUp();
}

void SsiEngine::SsiSetNotifyWindow(HWND window) {
  if (window) {
    window_ = window;
  } else {
    DebugTrace("Failed to set notify window handle\n");
  }
}

Barcode SsiEngine::SsiFetchDecode() {
  const Lock lock(lock_);
  const auto entry = Dequeue(decode_queue_);
  if (!entry)
    OutputDebugStringW(TEXT("BQUE. 큐에서 읽을 데이터나 데이터길이가 유효하지 않습니다.\n"));
  return entry.value_or(SsiDecodeEntry{}).ToBarcode();
}

bool SsiEngine::SsiOpenPort() {
  if (!port_.Open(kEnginePort)) return FailedTo("create scaner port");
  if (!port_.SetTimeouts(WithWriteLimit(kReadWhatComes, kBaudRate))) {
    return FailedTo("SetCommTimeouts");
  }
  const auto state = port_.GetState();
  if (!state) return FailedTo("GetCommState");
  return StartEnginePort(port_, ForBinaryData(With8N1(*state, kBaudRate)));
}

bool SsiEngine::StartReading() {
  if (!sync_event_.handle()) return FailedTo("create SSI sync event handle");
  sync_event_.Reset();
  if (!reader_.Start([this](const StopSignal& stop) { SsiReadThread(stop); })) {
    return FailedTo("create read thread");
  }
  sync_event_.Wait(kResponseLimit);
  return true;
}

bool SsiEngine::Configure() {
  if (!Send("WAKEUP", kSsiWakeup)) return false;
  Sleep(kPauseBetweenSteps);
  if (!Request("PARAM_SEND", BuildSsiParamSend(kEngineSettings))) return false;
  Sleep(kPauseBetweenSteps);
  return Request("PARAM_REQUEST", BuildSsiPacket(SsiOpcode::kParamRequest, kRequestedParameters));
}

void SsiEngine::SsiShutdown() {
  if (IsOpen()) Request("SLEEP", BuildSsiPacket(SsiOpcode::kSleep));
  CloseEnginePort(port_, reader_);
  window_ = nullptr;
}

bool SsiEngine::Send(const char* name, ByteView bytes) {
  if (!port_.Write(bytes)) {
    DebugTrace("Failed to write %s\n", name);
    return false;
  }
  TracePacket("Write", name, bytes);
  return true;
}

bool SsiEngine::Request(const char* name, ByteView packet) {
  if (!Send(name, packet)) return false;
  if (reader_.IsRunning()) sync_event_.Wait(kResponseLimit);
  const Lock lock(lock_);
  sync_event_.Reset();
  return Dequeue(response_queue_) != SsiOpcode::kCmdNak;
}

void SsiEngine::SsiReadThread(const StopSignal& stop) {
  sync_event_.Set();
  SsiPacketReader packets;
  std::uint8_t buffer[SsiPacketReader::kLongestPacket];
  while (!stop.Requested()) {
    if (const auto packet = packets.Next()) {
      Dispatch(*packet);
      continue;
    }
    const Stopwatch silence;
    const auto bytes = Receive(buffer, stop);
    if (!bytes) return;
    // A packet that broke off must not be made whole with the start of the next.
    if (silence.Elapsed() >= kEndOfTransmission) packets = {};
    packets.Append(*bytes);
  }
}

std::optional<ByteView> SsiEngine::Receive(std::span<std::uint8_t> buffer, const StopSignal& stop) {
  const auto bytes = port_.ReadArriving(buffer, stop);
  if (!bytes && !stop.Requested()) FailedTo("read comm data");
  return bytes;
}

void SsiEngine::Dispatch(const SsiPacket& packet) {
  switch (packet.opcode()) {
    case SsiOpcode::kCmdAck:
      return HandleResponse("ACK", packet);
    case SsiOpcode::kCmdNak:
      return HandleResponse("NAK", packet);
    case SsiOpcode::kParamSend:
      return HandleResponse("PARAM_SEND", packet);
    case SsiOpcode::kReplyRevision:
      return HandleResponse("REPLY_REVISION", packet);
    case SsiOpcode::kDecodeData:
      return HandleDecode(packet);
    case SsiOpcode::kEvent:
      return TracePacket("Read", "EVENT", packet.bytes);
    default:
      return;
  }
}

// No request has a use for more of its response than the opcode.
void SsiEngine::HandleResponse(const char* name, const SsiPacket& packet) {
  TracePacket("Read", name, packet.bytes);
  const Lock lock(lock_);
  Enqueue(response_queue_, packet.opcode());
  sync_event_.Set();
}

void SsiEngine::HandleDecode(const SsiPacket& packet) {
  const auto entry = SsiDecodeEntry::Of(packet);
  DebugTrace("Read DECODE_DATA { %zu, %s, %zu }\n", packet.bytes.size(),
             std::string(entry.AnsiText()).c_str(), entry.data.size());
  DebugHexDump(packet.bytes);
  Send("CMD_ACK", BuildSsiPacket(SsiOpcode::kCmdAck));

  const HWND window = window_;
  if (window && request_.key_emulation) {
    // It bypasses the queue, where an earlier barcode may still wait for the application.
    Sleep(kPauseBeforeTyping);
    SignalGoodScan(ScanSource::k1DEngine);
    WedgeScanText(entry.ToBarcode().text, ScanSource::k1DEngine);
    request_.End();
    return;
  }
  {
    const Lock lock(lock_);
    Enqueue(decode_queue_, entry);
  }
  if (!window) return;
  request_.End();
  PostMessageW(window, MSG_SCAN1D_RESULT, 0, 1);
}

}  // namespace ov410::platform
