// The exports for power, identity and results.

#include <ov410/ovksuhf.h>

#include "common/text.h"
#include "uhfradio/battery.h"
#include "uhfradio/reader.h"

using namespace ov410;
using namespace ov410::uhfradio;

namespace {

// Copies a fetched result, or the empty text, and says whether there was one.
int Hand(const std::optional<WideString>& result, WCHAR* text) {
  CopyText(result ? WideView(*result) : TEXT(""), text, UHF_RESULT_CAPACITY);
  return result.has_value();
}

}  // namespace

int OVKSUHF_PowerON() {
  return Serve([] { return the_reader.PowerOn(); });
}

int OVKSUHF_PowerOFF() {
  return Serve([] { return the_reader.PowerOff(); });
}

int OVKSUHF_PowerOnInit() {
  return Serve([] { return the_reader.PowerOnInit(); });
}

int OVKSUHF_Open() {
  return Serve([] { return the_reader.Open(); });
}

int OVKSUHF_Close() {
  return Serve([] { return the_reader.Close(); });
}

int OVKSUHF_IsOpen() {
  return Serve([] { return the_reader.IsOpen(); });
}

int OVKSUHF_GetLibVersion(WCHAR* version) {
  return Serve([&] {
    CopyText(ToWide(kLibraryVersion), version, OVKSUHF_TEXT_CAPACITY);
    return version != nullptr;
  });
}

int OVKSUHF_GetFirmwareVersion(WCHAR* version) {
  return Serve([&] {
    const WideString text = the_reader.FirmwareVersion();
    CopyText(text, version, OVKSUHF_TEXT_CAPACITY);
    return version && !text.empty();
  });
}

int OVKSUHF_CheckBattery() { return BatteryPercent(); }

int OVKSUHF_TEST(int value) { return value; }
int OVKSUHF_ReadEPC(int value) { return value; }
int OVKSUHF_LockBit(int value) { return value; }
int OVKSUHF_GetLockBit(int value) { return value; }
int OVKSUHF_LOCK_USER_MEMORY(int value) { return value; }

int OVKSUHF_HWND(HWND window) { return OVKSUHF_HWND_EX(window, 0, 0); }

int OVKSUHF_HWND_EX(HWND window, DWORD set_bits, DWORD clear_bits) {
  return Serve([&] {
    the_reader.results().SetWindow(window);
    the_reader.results().ChangeMode(set_bits, clear_bits);
    return 1;
  });
}

int OVKSUHF_GET_RESULT(WCHAR* text) {
  return Guarded(0, [&] { return Hand(the_reader.results().FetchResult(), text); });
}

int OVKSUHF_GET_RESULT_MESSAGE(WCHAR* text, UINT, WPARAM, LPARAM lparam) {
  Guarded([&] { Hand(the_reader.results().FetchResult(lparam), text); });
  return 1;
}

void OVKSUHF_GET_EPC(WCHAR* text) {
  Guarded([&] { Hand(the_reader.results().LatestEpc(), text); });
}

void OVKSUHF_GET_DATA(WCHAR* text) {
  Guarded([&] { Hand(the_reader.results().LatestData(), text); });
}

const WCHAR* OVKSUHF_GET_LAST_ERROR() { return the_reader.results().last_text(); }
