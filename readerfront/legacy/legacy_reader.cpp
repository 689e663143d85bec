#include "readerfront/legacy/legacy_reader.h"

#include <utility>

#include "common/text.h"
#include "readerfront/legacy/legacy_commands.h"

namespace ov410::readerfront {
namespace {

using namespace legacy_command;

constexpr DWORD kPauseAfterFirstStop = 200;
constexpr DWORD kPauseBeforeClosing = 200;

// The text in a reply's data, after `skipped` bytes.
std::optional<std::string> TextIn(const std::optional<Bytes>& data, std::size_t skipped = 0) {
  if (!data) return std::nullopt;
  const std::string_view text = AsText(*data).substr(std::min(skipped, data->size()));
  return std::string(TextAt(text.data(), text.size()));
}

LegacyFrameReader::Accepts RepliesTo(ByteView inventory) {
  if (inventory[1] == kFamilyAny) return IsAcceptedFamily;
  return
      [asked = std::pair(inventory[1], inventory[2])](std::uint8_t family, std::uint8_t operation) {
        return asked == std::pair(family, operation);
      };
}

}  // namespace

LegacyReader::LegacyReader(ModulePort& port, PowerScale scale)
    : ModuleDriver(SlotLayout::kPaddedWithCode), port_(port), scale_(scale) {}

// ---- Opening and closing ----

bool LegacyReader::Open(const WCHAR* port_name, DWORD baud_rate) {
  if (!port_.Open(port_name, baud_rate)) return false;
  port_.PurgeTx();
  port_.PurgeRx();
  Stop();
  Sleep(kPauseAfterFirstStop);

  const auto version = GetVersionText();
  CacheVersion(version);
  if (!version) {
    SoftReset();
    port_.Close();
  }
  return version.has_value();
}

void LegacyReader::CloseKeepingPort() {
  if (MarkClosed()) EndAnyReading();
}

void LegacyReader::ReleaseDevice() {
  // A reading that the application has stopped still gets its stop; one that runs is cut off.
  const bool was_running = thread().IsRunning();
  if (owed_stop_.TakeAny() && !was_running) port_.Write({&kStopByte, 1});
  thread().RequestStop();
  Sleep(kPauseBeforeClosing);
  ReleaseDeviceForUnload();
}

void LegacyReader::ReleaseDeviceForUnload() {
  port_.Close();
  thread().Stop();
}

bool LegacyReader::IsConnected() {
  if (port_.IsOpen() && GetVersionText()) return true;
  port_.Close();
  CacheVersion(std::nullopt);
  return false;
}

void LegacyReader::CacheVersion(std::optional<std::string> version) {
  const Lock lock(lock_);
  cached_version_ = std::move(version);
}

// ---- Reader commands ----

LegacyLink LegacyReader::Link() {
  FinishStoppedReading();
  return LegacyLink(port_);
}

bool LegacyReader::Command(const LegacyCommand& command, ByteView arguments) {
  return Link().Ask(command, arguments).has_value();
}

bool LegacyReader::Command(const LegacyCommand& command, std::uint8_t argument) {
  return Command(command, ByteView(&argument, 1));
}

std::optional<std::string> LegacyReader::GetVersionText() {
  {
    const Lock lock(lock_);
    if (cached_version_) return cached_version_;
  }
  return TextIn(Link().Ask(kVersion));
}

std::optional<std::string> LegacyReader::GetChipVersion() {
  return TextIn(Link().Ask(kChipVersion), 1);
}

int LegacyReader::GetTemperature() {
  const auto tenths = Link().Ask(kTemperature);
  if (!tenths || tenths->size() < sizeof(std::uint16_t)) return -1;
  return ReadBigEndian<std::uint16_t>(*tenths, 0) / 10;
}

bool LegacyReader::GetStatus(ReaderStatusRecord& record) {
  const auto status = Link().Ask(kReaderStatus);
  if (!status) return false;
  ParseLegacyStatus(*status, scale_, record);
  if (const auto version = Command(kVersion) ? GetVersionText() : std::nullopt) {
    StoreVersion(*version, record);
  }
  return true;
}

bool LegacyReader::SetPower(bool on) { return Command(on ? kPowerOn : kPowerOff); }

bool LegacyReader::SetPowerLevel(std::uint8_t level) {
  return Command(kPowerLevel, ConvertPowerLevel(level, scale_));
}

bool LegacyReader::SetWritePowerLevel(std::uint8_t level) {
  return Command(kWritePowerLevel, ConvertPowerLevel(level, scale_));
}

bool LegacyReader::SoftReset() { return Command(kSoftReset); }
void LegacyReader::FrequencyHopping() { Command(kFrequencyHopping); }
void LegacyReader::FrequencyFix() { Command(kFrequencyFix); }
void LegacyReader::FrequencyChg() { Command(kFrequencyChange); }
void LegacyReader::FrequencyChgIndex(std::uint8_t index) { Command(kFrequencyChange, index); }

// ---- The reading thread ----

void LegacyReader::PrepareReading(TagCallback callback, HWND window) {
  EndAnyReading();
  reporter().SetTagCallback(callback);
  reporter().SetWindow(window);
  reporter().ClearSeenList();
}

void LegacyReader::StartReading(Reading reading, WorkerThread::Body body) {
  const unsigned number = owed_stop_.BeginReading(reading == Reading::kTags);
  reading_ = reading;
  StartThread([this, number, read = std::move(body)](const StopSignal& stop) {
    read(stop);
    if (owed_stop_.TakeFor(number)) LegacyLink(port_).Stop();
  });
}

void LegacyReader::StartPortalRead(ByteView inventory, FrameHandler handle) {
  port_.Write(inventory);
  StartReading(Reading::kTags, [this, accepts = RepliesTo(inventory),
                                handle_frame = std::move(handle)](const StopSignal& stop) {
    LegacyFrameReader frames(accepts);
    while (const auto byte = port_.NextByte(stop)) {
      frames.Append(*byte);
      while (const auto frame = frames.Next()) {
        if (!handle_frame(stop, *frame)) return;
      }
      if (frames.TakeCheckError()) SetLastError(ERROR_CRC);
    }
  });
}

void LegacyReader::RequestEndOf(Reading reading) {
  if (!IsBusyWith(reading)) return;
  thread().RequestStop();
  port_.WakeReader();
  reporter().ClearSeenList();
}

void LegacyReader::EndAnyReading() {
  RequestEndOf(reading_);
  FinishStoppedReading();
}

void LegacyReader::FinishStoppedReading() {
  if (thread().IsRunning()) return;

  // From inside a report this does not wait, and the stop is then the caller's to send.
  thread().Join();

  // The wait answers sent messages, whose handlers may have started anew.
  if (!thread().IsRunning() && owed_stop_.TakeAny()) LegacyLink(port_).Stop();
}

}  // namespace ov410::readerfront
