#include "platform/scanners/keyboard_wedge.h"

#include <ov410/ov410lib.h>

#include <algorithm>
#include <atomic>
#include <optional>

#include "common/device/key_emulation.h"
#include "common/device/sound.h"
#include "common/text.h"
#include "platform/control/vibration.h"
#include "platform/keys/scanner_settings.h"
#include "platform/scanners/key_table.h"

namespace ov410::platform {
namespace {

// Values of the setting "ResultType".
constexpr DWORD kTyped = 1;
constexpr DWORD kPasted = 2;

constexpr DWORD kGoodScanVibration = 300;
constexpr int kScanKey = 1;

std::atomic<HWND> task_bar = nullptr;

DWORD Setting(ScanSource source, const WCHAR* name) {
  return ReadDwordSetting(source == ScanSource::kImager ? kScanner2DKey : kScanner1DKey, name);
}

void SendKey(BYTE key, DWORD flags) {
  keybd_event(key, static_cast<BYTE>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)), flags, 0);
}

void Press(BYTE key) {
  SendKey(key, KEYEVENTF_SILENT);
  SendKey(key, KEYEVENTF_KEYUP);
}

void PressWith(BYTE modifier, BYTE key) {
  SendKey(modifier, KEYEVENTF_SILENT);
  Press(key);
  SendKey(modifier, KEYEVENTF_KEYUP);
}

void TypeText(WideView text) {
  if (!task_bar) task_bar = FindWindowW(TEXT("HHTaskBar"), nullptr);
  for (const WCHAR character : text) {
    const auto stroke = KeystrokeFor(character);
    if (!stroke) continue;
    if (const HWND window = task_bar) PostMessageW(window, MSG_TASKBAR_KEY_NOTE, 0, 0);
    stroke->shifted ? PressWith(VK_SHIFT, stroke->key) : Press(stroke->key);
  }
}

bool PutOnClipboard(WideView text) {
  if (!OpenClipboard(GetDesktopWindow())) return false;
  EmptyClipboard();
  const std::size_t capacity = text.size() + 2;
  const HLOCAL memory = LocalAlloc(LMEM_FIXED, capacity * sizeof(WCHAR));
  CopyText(text, static_cast<WCHAR*>(memory), capacity);
  const bool placed = memory && SetClipboardData(CF_UNICODETEXT, memory);
  if (!placed) LocalFree(memory);
  CloseClipboard();
  return placed;
}

bool CanTypeWhole(WideView text) {
  return std::ranges::all_of(text,
                             [](WCHAR character) { return KeystrokeFor(character).has_value(); });
}

// Says whether the text went out.
bool PasteText(WideView text) {
  if (PutOnClipboard(text)) {
    PressWith(VK_CONTROL, 'V');
    return true;
  }
  // Pasting now would enter what the clipboard still holds: the last barcode. Typing is the way
  // left, but a barcode with characters that have no key would arrive as another one.
  if (!CanTypeWhole(text)) return false;
  TypeText(text);
  return true;
}

std::optional<BYTE> TerminatorKey(DWORD setting) {
  switch (setting) {
    case 1:
    case 2:
    case 3:
      return VK_RETURN;
    case 4:
      return VK_SPACE;
    case 5:
      return VK_TAB;
    default:
      return std::nullopt;
  }
}

// Unlike the text's keys, this one clicks and has no scan code.
void SendTerminatorKey(ScanSource source) {
  const auto key = TerminatorKey(Setting(source, TEXT("Terminator")));
  if (!key) return;
  keybd_event(*key, 0, 0, 0);
  keybd_event(*key, 0, KEYEVENTF_KEYUP, 0);
}

}  // namespace

void WedgeScanText(WideView text, ScanSource source) {
  const DWORD result_type = Setting(source, TEXT("ResultType"));
  if (text.empty() || (result_type != kTyped && result_type != kPasted)) return;
  if (result_type == kTyped) {
    TypeText(text);
  } else if (!PasteText(text)) {
    return;
  }
  SendTerminatorKey(source);
}

void SignalGoodScan(ScanSource source) {
  if (Setting(source, TEXT("PlaySound")) != 0) PlaySoundFile(TEXT("\\Windows\\Success.wav"));
  if (Setting(source, TEXT("Vibrator")) != 0) VibrateAndWait(kGoodScanVibration);
}

LONG SetEmulKey(HWND window, int os_key) {
  // The name of the value has room for five characters of the number.
  const bool fits = os_key >= -9999 && os_key <= 99999;
  return fits ? WriteKeyEmulHandle(os_key, window) : ERROR_INVALID_PARAMETER;
}

void FreeScanKey() { WriteKeyEmulHandle(kScanKey, nullptr); }

}  // namespace ov410::platform
