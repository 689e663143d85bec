// OV410Lib sets up an SSI engine on COM1, takes its barcodes and sends it to sleep, and reads
// blocks of a tag through the RF1 reader on COM9.

#include <ov410/ov410lib.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/windows/check.h"
#include "tests/windows/program.h"

namespace {

using ov410::wine::MakeMessageWindow;
using ov410::wine::Narrow;
using ov410::wine::PumpUntil;

struct Posted {
  UINT id;
  std::string text;  // Of wParam, for the reader's messages.
  LPARAM lparam;
};

std::vector<Posted> posted;

LRESULT CALLBACK OnMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == MSG_SCAN1D_RESULT) {
    EXPECT_EQ(wparam, 0);
    posted.push_back({message, "", lparam});
    return 0;
  }
  if (message == MSG_RF1_STATUS) {
    posted.push_back({message, Narrow(reinterpret_cast<const WCHAR*>(wparam)), lparam});
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// "result|text|name|letter"
std::string Barcode() {
  WCHAR text[OV410_1D_TEXT_SIZE] = L"old";
  WCHAR name[OV410_1D_NAME_SIZE] = L"old";
  WCHAR letter[OV410_1D_LETTER_SIZE] = L"?";
  const int result = OV410_1D_TC_Result(text, name, letter);
  return std::to_string(result) + '|' + Narrow(text) + '|' + Narrow(name) + '|' + Narrow(letter);
}

void CheckSsiEngine(HWND window) {
  // Module value "1" = 3 says that the engine speaks SSI.
  HKEY config = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, L"ControlPanel\\Config", 0, nullptr, 0, KEY_ALL_ACCESS,
                  nullptr, &config, nullptr);
  const DWORD ssi = 3;
  RegSetValueExW(config, L"1", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&ssi), sizeof ssi);
  RegCloseKey(config);

  // The engine takes its settings while opening, and sends two barcodes in one piece on the scan.
  OV410_1D_TC_HWND(window);
  const DWORD start = GetTickCount();
  EXPECT_EQ(OV410_1D_TC_Open(), 1);
  EXPECT(GetTickCount() - start < 1000);  // Answered: an engine that is silent takes 6.5 s.
  EXPECT_EQ(OV410_1D_TC_ScanStart(), 1);
  PumpUntil(5'000, [] { return posted.size() >= 2; });
  PumpUntil(200, [] { return false; });
  EXPECT_EQ(posted.size(), 2);
  for (const Posted& message : posted) {
    EXPECT_EQ(message.id, MSG_SCAN1D_RESULT);
    EXPECT_EQ(message.lparam, 1);
  }
  EXPECT_TEXT(Barcode(), "1|4006381333931|EAN 13|F");
  EXPECT_TEXT(Barcode(), "1|OV-410|Code 39|B");
  EXPECT_TEXT(Barcode(), "1||Not Applica|");  // None left; cut to the name buffer.
  OV410_1D_TC_Close();
  posted.clear();
}

void CheckRf1Reader(HWND window) {
  OV410_RF1_HWND(window);
  EXPECT_EQ(OV410_RF1_Open(), 1);
  EXPECT_EQ(OV410_RF1_Block_Read(2, 3), 1);
  PumpUntil(5'000, [] { return posted.size() >= 2; });
  PumpUntil(200, [] { return false; });
  std::string told;
  for (const Posted& message : posted) {
    EXPECT_EQ(message.id, MSG_RF1_STATUS);
    told += (told.empty() ? "" : "|") + std::to_string(message.lparam) + ' ' + message.text;
  }
  EXPECT_TEXT(told, "8 Waiting... to Read Block|2 Block Read OK");

  WCHAR text[OV410_RF_TEXT_SIZE] = L"?";
  OV410_RF1_UID_Result(text);
  EXPECT_TEXT(Narrow(text), "D4C3B2A1000104E0");
  OV410_RF1_Block_Result(text);
  EXPECT_TEXT(Narrow(text), "0011223344556677");
  WCHAR status[OV410_RF_STATUS_SIZE] = L"?";
  OV410_RF_Status(status);
  EXPECT_TEXT(Narrow(status), "Block Read OK");
  OV410_RF1_Close();
}

}  // namespace

int main() {
  const HWND window = MakeMessageWindow(L"TerminalWindow", OnMessage);
  EXPECT(window != nullptr);
  CheckSsiEngine(window);
  CheckRf1Reader(window);
  DestroyWindow(window);
  return ov410::wine::Verdict("OV410Lib");
}
