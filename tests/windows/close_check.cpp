// Each device whose port a thread of the kit reads is opened and closed while the device is silent:
// every close must return within a second. Closing a port does not end a read that waits on it,
// under Wine no more than on desktop Windows, so a thread that waits without a time-out holds the
// close forever.
//
//   close_check NAME     where NAME is that of the close, as in kClosings; rfgate's is followed by
//                        the letter of the module's kind

#include <ov410/kwan210lib.h>
#include <ov410/ov410lib.h>
#include <ov410/ov_uhf.h>
#include <ov410/rfgate.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "tests/windows/check.h"
#include "tests/windows/program.h"

namespace {

constexpr DWORD kCloseLimit = 1000;

HWND window = nullptr;

struct Closing {
  const char* name;
  void (*open)();   // Leaves the device open, with its thread reading.
  void (*close)();  // What must return within the limit.
  // KWAN works only on the thread that connected it: a close that hangs there is ended by the
  // time-out of the whole check.
  bool on_opening_thread = false;
};

void OpenSerialEngine() {
  // Without module value "1" the engine is the serial one, not SSI, whose close waits for the
  // engine to take its sleep command.
  HKEY config = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"ControlPanel\\Config", 0, KEY_SET_VALUE, &config) ==
      ERROR_SUCCESS) {
    RegDeleteValueW(config, L"1");
    RegCloseKey(config);
  }
  OV410_1D_TC_HWND(window);
  EXPECT_EQ(OV410_1D_TC_Open(), 1);
  Sleep(300);
}

void OpenFramedEngine() {
  EXPECT_EQ(Scanner_PortOpen_NewScan(window), 1);
  Sleep(300);
}

void OpenSerialUhfModule() {
  EXPECT_EQ(OV_UHF_PowerON(), 1);  // The module answers the probe, and nothing after.
  OV_UHF_HWND(window);
  OV_UHF_Open();
  Sleep(300);
}

void OpenHfReader() {
  OV410_RF1_HWND(window);
  EXPECT_EQ(OV410_RF1_Open(), 1);
  Sleep(300);
}

void OpenComPrinter() {
  constexpr int kPort = 9;
  EXPECT_EQ(OpenPrinter(kPort), 1);
  Sleep(300);
}

void OnTag(const BYTE*, int) {}

// rfgate remembers a module of that kind on COM8.
void RememberReaderModule(const WCHAR* kind, DWORD baud_rate) {
  HKEY memory = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\RFID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                  &memory, nullptr);
  const auto set_text = [&](const WCHAR* name, const WCHAR* text) {
    RegSetValueExW(memory, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   (lstrlenW(text) + 1) * sizeof(WCHAR));
  };
  set_text(L"FLAG", kind);
  set_text(L"PORT", L"COM8:");
  RegSetValueExW(memory, L"BAUDRATE", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&baud_rate),
                 sizeof baud_rate);
  RegCloseKey(memory);
}

// Connects to the remembered module and starts a Gen2 reading, in which it finds no tag. The
// legacy reader gives 0 for a reading under this code all the same.
void OpenReaderModule(const WCHAR* kind, DWORD baud_rate) {
  constexpr int kGen2 = 4;
  RememberReaderModule(kind, baud_rate);
  rfSetProtocol(kGen2);
  EXPECT_EQ(rfConnection(), 1);
  EXPECT_EQ(rfReadPortalID(OnTag, 0), lstrcmpW(kind, L"A") == 0 ? 0 : 1);
  Sleep(300);
}

// KWAN210LIB's module, which connects and then falls silent, read on the timers of this thread.
void OpenKwanModule() {
  EXPECT_EQ(KwInstanceOpen(), 1);
  EXPECT_EQ(KwConnect(L"COM8:"), 1);
  ov410::wine::PumpUntil(300, [] { return false; });
}

const Closing kClosings[] = {
    {"OV410_1D_TC_Close", OpenSerialEngine, [] { OV410_1D_TC_Close(); }},
    {"Scanner_PortClose_NewScan", OpenFramedEngine, [] { Scanner_PortClose_NewScan(); }},
    {"OV_UHF_PowerOFF", OpenSerialUhfModule, [] { OV_UHF_PowerOFF(); }},
    {"OV410_RF1_Close", OpenHfReader, [] { OV410_RF1_Close(); }},
    {"ClosePrinter", OpenComPrinter, [] { ClosePrinter(); }},
    {"rfDisConnection-M", [] { OpenReaderModule(L"M", 115200); }, [] { rfDisConnection(); }},
    {"rfDisConnection-N", [] { OpenReaderModule(L"N", 115200); }, [] { rfDisConnection(); }},
    {"rfDisConnection-A", [] { OpenReaderModule(L"A", 9600); }, [] { rfDisConnection(); }},
    {"KwDisconnect", OpenKwanModule, [] { KwDisconnect(); }, true},
};

DWORD WINAPI RunClose(void* closing) {
  static_cast<const Closing*>(closing)->close();
  return 0;
}

// Whether the close returned in time. One that did not is left to the end of the process.
bool ClosesInTime(const Closing& closing) {
  closing.open();
  const DWORD start = GetTickCount();
  if (closing.on_opening_thread) {
    closing.close();
    const DWORD took = GetTickCount() - start;
    std::printf("%s: returned after %lu ms\n", closing.name, static_cast<unsigned long>(took));
    return took < kCloseLimit;
  }
  const HANDLE thread =
      CreateThread(nullptr, 0, RunClose, const_cast<Closing*>(&closing), 0, nullptr);
  EXPECT(thread != nullptr);
  ov410::wine::PumpUntil(kCloseLimit, [&] { return WaitForSingleObject(thread, 0) == 0; });
  const bool returned = WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
  CloseHandle(thread);
  std::printf("%s: %s after %lu ms\n", closing.name, returned ? "returned" : "still closing",
              static_cast<unsigned long>(GetTickCount() - start));
  std::fflush(stdout);
  return returned;
}

LRESULT CALLBACK OnMessage(HWND to, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(to, message, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
  const Closing* chosen = nullptr;
  for (const Closing& closing : kClosings) {
    if (argc == 2 && std::strcmp(argv[1], closing.name) == 0) chosen = &closing;
  }
  if (!chosen) {
    std::fprintf(stderr, "usage: close_check NAME\n");
    return 2;
  }
  window = ov410::wine::MakeMessageWindow(L"ClosingWindow", OnMessage);
  const bool returned = ClosesInTime(*chosen);
  EXPECT(returned);
  const int verdict = ov410::wine::Verdict(chosen->name);
  // A thread that still waits in a read would hold an orderly exit as well.
  if (!returned) TerminateProcess(GetCurrentProcess(), verdict);
  DestroyWindow(window);
  return verdict;
}
