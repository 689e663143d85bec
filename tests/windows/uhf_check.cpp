// OV_UHF powers a serial UHF module on COM9, finds it, and runs through OV410UHF a continuous
// reading and a lock, with each tag and outcome announced to the window.

#include <ov410/ov_uhf.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/windows/check.h"
#include "tests/windows/program.h"

namespace {

using ov410::wine::MakeMessageWindow;
using ov410::wine::Narrow;
using ov410::wine::PumpUntil;

struct Announced {
  UINT id;
  std::string text;
};

std::vector<Announced> announced;

LRESULT CALLBACK OnMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != UHF_MSG_LONGDATA && message != UHF_MSG_RESULT)
    return DefWindowProcW(window, message, wparam, lparam);
  WCHAR text[OV_UHF_TEXT_CAPACITY] = {};
  OV_UHF_GET_RESULT(text);
  announced.push_back({message, Narrow(text)});
  return 0;
}

// The texts of what was announced, as "id text|id text", once `count` have come.
std::string Take(std::size_t count) {
  PumpUntil(5'000, [count] { return announced.size() >= count; });
  PumpUntil(100, [] { return false; });
  std::string texts;
  for (const Announced& each : announced) {
    texts += (texts.empty() ? "" : "|") + std::to_string(each.id) + ' ' + each.text;
  }
  announced.clear();
  return texts;
}

}  // namespace

int main() {
  const HWND window = MakeMessageWindow(L"ReaderWindow", OnMessage);

  const DWORD start = GetTickCount();
  EXPECT(OV_UHF_PowerON() != 0);
  EXPECT(GetTickCount() - start >= 3100);
  WCHAR version[OV_UHF_TEXT_CAPACITY] = {};
  OV_UHF_GetLibVersion(version);
  EXPECT_TEXT(Narrow(version), "0852");  // The serial module's library.
  EXPECT_EQ(OV_UHF_HWND(window), 1);
  EXPECT_EQ(OV_UHF_Open(), 1);
  EXPECT_EQ(OV_UHF_IsOpen(), 1);

  EXPECT_EQ(OV_UHF_ReadEPC_Continuous(), 1);
  EXPECT_TEXT(Take(3), "2634 1000AAAA0001|2634 1000AAAA0002|2634 1000AAAA0001");
  EXPECT_EQ(OV_UHF_Stop(), 1);
  PumpUntil(300, [] { return false; });
  announced.clear();

  EXPECT_EQ(OV_UHF_Lock(1, 1, 0, 0, 1, L"1234ABCD"), 1);
  EXPECT_TEXT(Take(1), "2635 Success");

  // Powering off joins the library's reading thread, which waits in a read without a time-out.
  // The system's serial driver ends that read when the port is closed; Wine's does not, so the
  // process is left to end it.
  DestroyWindow(window);
  ExitProcess(ov410::wine::Verdict("OV_UHF"));
}
