// rfgate finds an "M" module on COM8 by probing, tells both its versions, and with the duplicate
// check on reports each tag of a reading once: to a window's RF_MSG_NEWTAG, to a callback, and
// through RFBRIDGE, which may be unloaded while rfgate reads for it.

#include <ov410/rfbridge.h>
#include <ov410/rfgate.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/hex.h"
#include "common/loaded_library.h"
#include "simulator/host_radio/pzdrfid_radio.h"
#include "tests/windows/check.h"
#include "tests/windows/program.h"

namespace {

using ov410::wine::MakeMessageWindow;
using ov410::wine::PumpUntil;

const std::string kFirstTag = "3000303402420C41000000000001";
const std::string kSecondTag = "3000303402420C41000000000002";

std::vector<std::string> window_tags;
std::vector<std::string> callback_tags;
DWORD callback_thread = 0;

std::string Hex(const BYTE* bytes, int length) {
  return ov410::ToHex({bytes, bytes + std::max(length, 0)});
}

LRESULT CALLBACK OnMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != RF_MSG_NEWTAG) return DefWindowProcW(window, message, wparam, lparam);
  EXPECT(wparam == 0 && lparam == 0);
  BYTE slot[RF_TAG_SLOT_SIZE] = {};
  rfTagIDMessageReturn(slot);
  window_tags.push_back(Hex(slot + 1, slot[0]));
  return 0;
}

decltype(&MessageReturn) bridge_message_return = nullptr;
std::vector<std::string> bridge_tags;

LRESULT CALLBACK OnBridgeMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != RF_MSG_NEWTAG) return DefWindowProcW(window, message, wparam, lparam);
  BYTE slot[RF_TAG_SLOT_SIZE] = {};
  bridge_message_return(slot);
  bridge_tags.push_back(Hex(slot + 1, slot[0]));
  return 0;
}

// Callbacks come on the library's reading thread, which the main thread waits for.
CRITICAL_SECTION callback_lock;

void OnTag(const BYTE* id, int length) {
  EnterCriticalSection(&callback_lock);
  callback_tags.push_back(Hex(id, length));
  callback_thread = GetCurrentThreadId();
  LeaveCriticalSection(&callback_lock);
}

size_t CallbackCount() {
  EnterCriticalSection(&callback_lock);
  const size_t count = callback_tags.size();
  LeaveCriticalSection(&callback_lock);
  return count;
}

std::string RegistryText(HKEY key, const char* name) {
  char text[64] = {};
  DWORD size = sizeof text;
  RegGetValueA(key, nullptr, name, RRF_RT_REG_SZ, nullptr, text, &size);
  return text;
}

// The reading thread logs each tag frame to a file of that name in the current directory.
std::string LoggedFrames() {
  const HANDLE file = CreateFileW(L"epcdata.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  char text[4096] = {};
  DWORD size = 0;
  if (file != INVALID_HANDLE_VALUE) ReadFile(file, text, sizeof text - 1, &size, nullptr);
  CloseHandle(file);
  return std::string(text, size);
}

DWORD RegistryNumber(HKEY key, const char* name) {
  DWORD number = 0;
  DWORD size = sizeof number;
  RegGetValueA(key, nullptr, name, RRF_RT_REG_DWORD, nullptr, &number, &size);
  return number;
}

// The reader's serial port is found through its driver's key; nothing is remembered yet.
void FitReaderPort() {
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\RFID");
  HKEY driver = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Drivers\\Active\\53", 0, nullptr, 0, KEY_ALL_ACCESS,
                  nullptr, &driver, nullptr);
  const WCHAR port[] = L"COM8:";
  RegSetValueExW(driver, L"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(port), sizeof port);
  RegCloseKey(driver);
}

void CheckDetection() {
  // The simulated host radio beside the program has firmware that the front passes over.
  ov410::simulator::PzdrfidRadio().Change([](auto& state) { state.mac_version = {1, 3, 0}; });
  FitReaderPort();
  rfSetProtocol(4);
  const DWORD start = GetTickCount();
  EXPECT_EQ(rfConnection(), 1);
  EXPECT(GetTickCount() - start >= 4000);  // The waits for the other kinds.

  HKEY memory = nullptr;
  EXPECT(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\RFID", 0, KEY_READ, &memory) ==
         ERROR_SUCCESS);
  EXPECT_TEXT(RegistryText(memory, "FLAG"), "M");
  EXPECT_TEXT(RegistryText(memory, "PORT"), "COM8:");
  EXPECT_EQ(RegistryNumber(memory, "BAUDRATE"), 115200);
  EXPECT_EQ(RegistryNumber(memory, "M_POWER"), 255);
  RegCloseKey(memory);

  // The host radio's library beside the program is told the port.
  WCHAR path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  lstrcpyW(wcsrchr(path, L'\\') + 1, L"RFIDcomm.cfg");
  const HANDLE file =
      CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  char text[16] = {};
  DWORD size = 0;
  EXPECT(file != INVALID_HANDLE_VALUE && ReadFile(file, text, sizeof text - 1, &size, nullptr));
  CloseHandle(file);
  DeleteFileW(path);
  EXPECT_TEXT(text, "Port=8\r\n");

  EXPECT_TEXT(rfGetModuleVersion(), "UX-52:1.0.0.1");
  char version[RF_VERSION_SIZE] = "stale";
  const char* told = rfGetFirmwareVersion(version);
  EXPECT(told != nullptr);
  EXPECT_TEXT(told ? told : "", "V2.5");
  EXPECT_TEXT(version, "V2.5");
}

void CheckReading() {
  rfSetDuplicationCheck(1);
  EXPECT_EQ(rfGetDuplicationCheck(), 1);
  const std::vector<std::string> each_once = {kFirstTag, kSecondTag};

  const HWND window = MakeMessageWindow(L"TagWindow", OnMessage);
  EXPECT(window != nullptr);
  EXPECT_EQ(rfReadPortalIDHWND(window, 0), 1);
  PumpUntil(5'000, [] { return window_tags.size() >= 2; });
  PumpUntil(300, [] { return false; });
  EXPECT(window_tags == each_once);
  EXPECT_EQ(rfStopPortalID(), 1);

  // The window stays, and a new reading reports each tag again.
  window_tags.clear();
  EXPECT_EQ(rfReadPortalID(OnTag, 0), 1);
  PumpUntil(5'000, [] { return CallbackCount() >= 2 && window_tags.size() >= 2; });
  PumpUntil(300, [] { return false; });
  EXPECT_EQ(rfStopPortalID(), 1);
  EXPECT(callback_tags == each_once);
  EXPECT(window_tags == each_once);
  EXPECT(callback_thread != GetCurrentThreadId());
  EXPECT_TEXT(LoggedFrames().substr(0, 64),
              "0x02.0xFF.0x01.0x14.0x61.0x63.0x01.0x50.0x00.0x00.0x30.0x00.0x30");
  DestroyWindow(window);
}

// The bridge stays loaded once rfgate holds its callback: the loader could not wait for rfgate's
// reading thread to end while it unloads the bridge, and the reading is left to the application.
void CheckBridge() {
  const HWND window = MakeMessageWindow(L"BridgeWindow", OnBridgeMessage);
  const HMODULE bridge = LoadLibraryW(L"RFBRIDGE.dll");
  EXPECT(bridge != nullptr);
  if (!bridge) return;
  const auto read = ov410::FunctionAt<decltype(rfBridgeReadPortalID)>(
      GetProcAddress(bridge, "rfBridgeReadPortalID"));
  bridge_message_return =
      ov410::FunctionAt<decltype(MessageReturn)>(GetProcAddress(bridge, "MessageReturn"));
  EXPECT(read != nullptr && bridge_message_return != nullptr);
  if (!read || !bridge_message_return) return;

  EXPECT_EQ(read(window, 0), 1);
  PumpUntil(5'000, [] { return !bridge_tags.empty(); });
  const DWORD start = GetTickCount();
  EXPECT(FreeLibrary(bridge));
  EXPECT(GetTickCount() - start < 1000);
  EXPECT(GetModuleHandleW(L"RFBRIDGE.dll") == bridge);
  PumpUntil(5'000, [] { return bridge_tags.size() >= 2; });
  PumpUntil(300, [] { return false; });
  EXPECT(bridge_tags == (std::vector<std::string>{kFirstTag, kSecondTag}));
  EXPECT_EQ(rfIsConnection(), 1);

  rfDisConnection();
  EXPECT_EQ(rfIsConnection(), 0);
  DestroyWindow(window);
}

}  // namespace

int main() {
  InitializeCriticalSection(&callback_lock);
  WCHAR directory[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, directory);
  lstrcatW(directory, L"rfgate_check");
  CreateDirectoryW(directory, nullptr);
  SetCurrentDirectoryW(directory);
  DeleteFileW(L"epcdata.txt");
  CheckDetection();
  CheckReading();
  CheckBridge();
  return ov410::wine::Verdict("rfgate");
}
