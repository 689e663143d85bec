#include "platform/scanners/serial_engine.h"

#include <ov410/ov410lib.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "common/stopwatch.h"
#include "common/text.h"
#include "platform/scanners/engine_lines.h"
#include "platform/scanners/engine_port.h"
#include "platform/scanners/keyboard_wedge.h"

namespace ov410::platform {
namespace {

constexpr DWORD kBaudRate = 9600;
constexpr DWORD kConfigurationWait = 500;
constexpr DWORD kShortestReadTimeout = 500;
constexpr std::size_t kLongestConfigurationReply = 150;
constexpr WCHAR kNoText[] = TEXT("");

COMMTIMEOUTS TimeoutsForEachByte(DWORD milliseconds) {
  COMMTIMEOUTS timeouts{};
  timeouts.ReadTotalTimeoutMultiplier = milliseconds;
  timeouts.ReadTotalTimeoutConstant = 1;
  return timeouts;
}

}  // namespace

SerialEngine::~SerialEngine() { CloseEnginePort(port_, reader_); }

bool SerialEngine::OpenWithReadThread() {
  if (!OpenPort(kReadWhatComes)) return false;
  if (!reader_.Start([this](const StopSignal& stop) { Scan1DReadThread(stop); })) {
    port_.Close();
    return false;
  }
  if (!configuration_sent_) {
    port_.Write(kConfigurationRequest);
    Sleep(kConfigurationWait);
    configuration_sent_ = true;
  }
  port_.Purge();
  return true;
}

bool SerialEngine::OpenForWaiting() {
  if (!OpenPort(TimeoutsForEachByte(read_timeout_))) return false;
  read_timeout_ = kDefaultReadTimeout;  // The port keeps the one that it has just been given.

  port_.Write(kConfigurationRequest);
  configuration_sent_ = true;
  Bytes reply;
  while (reply.size() < kLongestConfigurationReply) {
    const auto byte = port_.ReadByte();
    if (!byte || *byte == kCr) break;
    reply.push_back(*byte);
  }
  ApplyConfiguration(reply);
  return true;
}

void SerialEngine::Close() {
  CloseEnginePort(port_, reader_);
  SupplyOff();
  PullTrigger();  // No line stays high on an engine without power.
}

std::optional<Barcode> SerialEngine::TakeBarcode() {
  const Lock lock(lock_);
  if (announced_.empty()) return std::exchange(typed_, std::nullopt);
  Announced taken = std::move(announced_.front());
  announced_.pop_front();
  if (taken.posted_text) taken.posted_text[0] = TEXT('\0');
  return std::move(taken.barcode);
}

std::optional<Barcode> SerialEngine::ScanAndWait() {
  if (reader_.IsRunning()) return std::nullopt;  // Each would get some of the bytes.
  port_.Purge();
  request_.key_emulation = false;
  SupplyOn();
  PullTrigger();
  const auto line = AwaitLine();
  request_.End();
  if (!line) return std::nullopt;
  port_.Purge();
  const Barcode barcode = Decode1DLine(*line, code_id_letters_);
  // It is also the barcode that the next OV410_1D_TC_Result gives, as no other can be waiting.
  const Lock lock(lock_);
  announced_.clear();
  typed_.reset();
  if (!barcode.text.empty()) announced_.push_back({barcode, nullptr});
  return barcode;
}

bool SerialEngine::SetReadTimeout(DWORD milliseconds) {
  read_timeout_ = std::max(milliseconds, kShortestReadTimeout);
  // The time-out is for the reads that wait for one scan; the read thread keeps its own.
  return port_.SetTimeouts(reader_.IsRunning() ? kReadWhatComes
                                               : TimeoutsForEachByte(read_timeout_));
}

bool SerialEngine::OpenPort(const COMMTIMEOUTS& timeouts) {
  const auto state = OpenEnginePort(port_, timeouts);
  if (state) StartEnginePort(port_, With8N1(*state, kBaudRate));
  return state.has_value();
}

void SerialEngine::ApplyConfiguration(ByteView reply) {
  if (AnnouncesCodeIdLetters(reply)) code_id_letters_ = true;
}

std::optional<Bytes> SerialEngine::AwaitLine() {
  const Stopwatch stopwatch;
  ScanLineReader lines;
  while (const auto byte = port_.ReadByte()) {
    auto line = lines.Add(*byte);
    if (*byte == kCr) return line;
    if (lines.is_dropping() && stopwatch.Elapsed() > read_timeout_) break;  // It may never end.
  }
  return std::nullopt;
}

void SerialEngine::Announce(const Barcode& barcode) {
  const WCHAR* posted_text = kNoText;  // A line without text is announced, but gives nothing.
  {
    const Lock lock(lock_);
    typed_.reset();
    if (!barcode.text.empty()) {
      if (announced_.size() == kKeptBarcodes) announced_.pop_front();  // Its text is used again.
      WCHAR* const kept = posted_texts_.Keep(barcode.text);
      announced_.push_back({barcode, kept});
      posted_text = kept;
    }
  }
  PostMessageW(window_, MSG_SCAN1D_RESULT, reinterpret_cast<WPARAM>(posted_text), 1);
}

void SerialEngine::KeepTyped(const Barcode& barcode) {
  const Lock lock(lock_);
  typed_ = barcode.text.empty() ? std::nullopt : std::optional(barcode);
}

void SerialEngine::Scan1DReadThread(const StopSignal& stop) {
  ScanLineReader lines;
  for (;;) {
    const Stopwatch silence;
    std::uint8_t byte = 0;
    const auto received = port_.ReadArriving({&byte, 1}, stop);
    if (stop.Requested()) return;
    if (!received) {
      lines.NoteGap();
      request_.End();
      stop.Sleep(kPauseAfterFailure);
      continue;
    }
    if (lines.is_dropping() && silence.Elapsed() >= kEndOfTransmission) lines = {};
    if (received->empty()) continue;

    const auto line = lines.Add(byte);
    if (byte == kCr) request_.End();
    if (line) configuration_sent_ ? Deliver(*line) : ApplyConfiguration(*line);
  }
}

void SerialEngine::Deliver(ByteView line) {
  const Barcode barcode = Decode1DLine(line, code_id_letters_);
  if (request_.key_emulation) {
    KeepTyped(barcode);
    WedgeScanText(barcode.text, ScanSource::k1DEngine);
    SignalGoodScan(ScanSource::k1DEngine);
  } else {
    Announce(barcode);
  }
}

}  // namespace ov410::platform
