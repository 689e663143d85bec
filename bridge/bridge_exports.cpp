#include <ov410/rfbridge.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "common/file.h"
#include "common/guarded.h"
#include "common/text.h"
#include "common/this_library.h"

using namespace ov410;

namespace {

// The sent message keeps rfgate's thread and the window in step.
std::atomic<HWND> tag_window = nullptr;
std::array<BYTE, RF_TAG_SLOT_SIZE> last_tag = {};

using ReaderStatusPacket = std::array<BYTE, RF_BRIDGE_STATUS_SIZE>;

void BridgeTagCallback(const BYTE* id, int length) {
  last_tag[0] = std::clamp(length, 0, UINT8_MAX);
  std::copy_n(id, last_tag[0], last_tag.begin() + 1);
  SendMessageW(tag_window, RF_MSG_NEWTAG, 0, 0);
}

// Once rfgate has been given the callback, this library stays loaded as long as the process: rfgate
// may outlive it, and some of its modules keep a callback even after a stop. Nothing can tell the
// bridge whether rfgate still holds it, so ending rfgate's reading at the unload might end one that
// the application has since started for itself. That could not be done from the unload either,
// which would wait for rfgate's thread while the system's loader holds up every thread's end.
TagCallback LendCallback() {
  [[maybe_unused]] static const HMODULE kept_loaded = HoldThisLibrary();
  return BridgeTagCallback;
}

char* CopyWithoutTerminator(const char* text, char* buffer) {
  std::ranges::copy(TextAt(text), buffer);
  return buffer;
}

void Log(std::string_view line) {
  Guarded([&] { AppendToFile(TEXT("debug.txt"), AsBytes(std::string(line) + "\r\n")); });
}

ReaderStatusPacket Pack(const ReaderStatusRecord& record) {
  const auto is_set = [](int flag) { return flag == 1; };
  ReaderStatusPacket packet;
  auto next = packet.begin();
  *next++ = is_set(record.state);
  *next++ = 0;
  next = std::ranges::transform(record.state_flags, next, is_set).out;
  *next++ = record.status_byte_3;
  *next++ = is_set(record.status_byte_4);
  next = std::ranges::copy(record.settings, next).out;
  *next++ = record.power_level;
  *next++ = record.write_power_level;
  std::ranges::transform(record.option_flags, next, is_set);
  return packet;
}

}  // namespace

int rfBridgeReadPortalID(HWND window, int parameter) {
  tag_window = window;
  rfReadPortalID(LendCallback(), parameter);
  return 1;
}

BYTE* MessageReturn(BYTE* buffer) {
  if (buffer) std::copy_n(last_tag.begin(), 1 + last_tag[0], buffer);
  return buffer;
}

char* rfBridgeGetFirmwareVersion(char* buffer) {
  return buffer ? CopyWithoutTerminator(rfGetFirmwareVersion(nullptr), buffer) : nullptr;
}

char* rfBridgeGetChipVersion(char* buffer) {
  return buffer ? CopyWithoutTerminator(rfGetChipVersion(), buffer) : nullptr;
}

char* rfBridgeGetApiVersion(char* buffer) {
  return buffer ? CopyWithoutTerminator(rfGetApiVersion(), buffer) : nullptr;
}

BYTE* rfBridgeGetReaderStatus(BYTE* packet) {
  constexpr std::size_t kRfPowerText = 3;
  if (!packet) return nullptr;
  ReaderStatusRecord record{};
  Log("1234");
  rfGetReaderStatus(&record);
  Log(record.registers[kRfPowerText]);
  std::ranges::copy(Pack(record), packet);
  return packet;
}

int rfBridgeSetRFPowerLevel(int level) { return rfSetPowerLevel(level); }

int rfBridgeSetSensitivity(int value) { return rfSetSensitivity(value); }
