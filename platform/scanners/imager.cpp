#include "platform/scanners/imager.h"

#include <ov410/ov410lib.h>

#include <utility>

#include "common/device/controls.h"
#include "common/device/sound.h"
#include "common/text.h"
#include "common/this_library.h"
#include "platform/scanners/engine_lines.h"
#include "platform/scanners/keyboard_wedge.h"
#include "platform/scanners/symbologies.h"
#include "platform/scanners/wait_window.h"

namespace ov410::platform {
namespace {

constexpr ImagerConnectParams kConnectParams = {.size = sizeof(ImagerConnectParams),
                                                .baud_rate = 115200,
                                                .data_bits = 8,
                                                .parity = 'N',
                                                .stop_bits = 1,
                                                .reserved = 0};
constexpr int kConnectAttempts = 11;

// In milliseconds.
constexpr DWORD kSettlingTime = 200;
constexpr DWORD kPauseBeforePowerOff = 250;

ImagerResultRecord EmptyRecord(DWORD size = sizeof(ImagerResultRecord)) {
  return {size, {}, 0, {}};
}

// Powers and wakes the imager if it needs that. Gives false if it will not wake.
bool PrepareImagerForCapture() {
  const bool asleep = EngineIsAsleep();
  if (!asleep && EngineIsPowered()) return true;

  PlaySoundFile(TEXT("\\Windows\\infbeg.wav"));
  const WaitWindow notice;
  if (!asleep) {
    SupplyOn();
    Sleep(kSettlingTime);
  }
  if (!WakeImager()) return false;
  Sleep(kSettlingTime);
  return true;
}

}  // namespace

// A connection holds the library, so this comes only at the process's exit. The SDK may still be
// loaded then, and must not call into a library that has gone.
Imager::~Imager() {
  if (connected_) hhpDisconnect();
}

bool Imager::Connect() {
  if (hhpConnect(IMAGER_CONNECT_SERIAL, &kConnectParams) != IMAGER_OK) return false;
  // The SDK may call back until it is disconnected, so the library stays until then. An unload
  // could not disconnect it: the SDK may wait there for its own thread, which cannot end while the
  // system's loader is busy with the unload.
  if (!held_ && !IsInProgram()) held_ = HoldThisLibrary();
  connected_ = true;
  hhpSetAsyncMethods(nullptr, nullptr, callback_);
  return true;
}

int Imager::Disconnect() {
  connected_ = false;
  busy_ = false;
  const int result = hhpDisconnect();
  if (const HMODULE held = held_.exchange(nullptr)) FreeLibrary(held);
  return result;
}

bool Imager::Open() {
  for (int attempts = 0; ImagerPowerUp() && attempts < kConnectAttempts; ++attempts) {
    if (Connect()) return true;
    Sleep(kRecoveryTime);
  }
  return false;
}

int Imager::Close() {
  Disconnect();
  Sleep(kPauseBeforePowerOff);
  SupplyOff();
  return SwitchVibrator(0);
}

bool Imager::StartScan() {
  if (busy_.exchange(true)) return false;
  key_emulation_ = false;
  if (StartCapture() == IMAGER_OK) return true;
  busy_ = false;
  return false;
}

int Imager::StartKeyEmulation() {
  key_emulation_ = true;
  return StartCapture();
}

int Imager::StopScan() {
  busy_ = false;
  return hhpCancelIo();
}

bool Imager::OnCaptureEnded(DWORD event) {
  if (event == IMAGER_EVENT_OTHER_DATA) {
    ImagerResultRecord unwanted = EmptyRecord(IMAGER_OTHER_DATA_SIZE);
    hhpGetAsyncResult(&event, &unwanted);
    busy_ = false;
    return false;
  }

  ImagerResultRecord record = EmptyRecord();
  if (event != IMAGER_EVENT_BARCODE || hhpGetAsyncResult(&event, &record) != IMAGER_OK) {
    if (key_emulation_) {
      PlaySoundFile(TEXT("\\Windows\\Fail.wav"));
    } else {
      Announce(TEXT("Scan Stop"), false);
    }
    return false;
  }

  const Barcode barcode = Keep(record);
  if (key_emulation_) {
    WedgeScanText(barcode.text, ScanSource::kImager);
    SignalGoodScan(ScanSource::kImager);
  } else {
    Announce(TEXT("Scan Success"), true);
  }
  return true;
}

std::optional<Barcode> Imager::TakeBarcode() {
  busy_ = false;
  const Lock lock(lock_);
  if (latest_.text.empty()) return std::nullopt;
  return std::exchange(latest_, {});
}

std::optional<Barcode> Imager::ScanAndWait() {
  key_emulation_ = false;
  ImagerResultRecord record = EmptyRecord();
  if (!PrepareImagerForCapture() || hhpCaptureBarcode(&record, scan_timeout_, TRUE) != IMAGER_OK) {
    return std::nullopt;
  }
  return Keep(record);
}

int Imager::StartCapture() {
  return PrepareImagerForCapture() ? hhpCaptureBarcode(&capture_record_, 0, FALSE) : kNotReady;
}

Barcode Imager::Keep(const ImagerResultRecord& record) {
  const Barcode barcode{.text = WideString(TextAt(record.text, IMAGER_MAX_TEXT)),
                        .name = WideString(ImagerSymbologyName(record.symbology_id)),
                        .letter = WideString(TextAt(&record.symbology_id, 1))};
  const Lock lock(lock_);
  latest_ = barcode;
  return barcode;
}

void Imager::Announce(const WCHAR* outcome, bool decoded) {
  busy_ = false;  // First, for the application may answer the message with a new scan.
  PostMessageW(window_, MSG_SCAN2D_RESULT, reinterpret_cast<WPARAM>(outcome), decoded);
}

bool EnableImagerPowerSaving() {
  ImagerConfigRecord power{IMAGER_CONFIG_SIZE, IMAGER_FIELD_POWER_MODE, 0, {}};
  if (hhpReadConfigItem(IMAGER_READ_CURRENT, IMAGER_ITEM_POWER, &power) != IMAGER_OK) return false;
  if (power.value == IMAGER_POWER_SAVE) return true;
  power.value = IMAGER_POWER_SAVE;
  return hhpWriteConfigItem(IMAGER_ITEM_POWER, &power) == IMAGER_OK;
}

}  // namespace ov410::platform
