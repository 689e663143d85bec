// OV_UHF drives a serial UHF module on a port that an earlier program left with XON/XOFF flow
// control. The module's bytes may have any value: its firmware reply has the check byte 13, the
// stop character, which must reach the library as data and hold none of its writes.

#include <ov410/ov_uhf.h>
#include <windows.h>

#include <string>

#include "tests/windows/check.h"
#include "tests/windows/program.h"

namespace {

using ov410::wine::MakeMessageWindow;
using ov410::wine::Narrow;
using ov410::wine::PumpUntil;

std::string tag;

LRESULT CALLBACK OnMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != UHF_MSG_LONGDATA) return DefWindowProcW(window, message, wparam, lparam);
  WCHAR text[OV_UHF_TEXT_CAPACITY] = {};
  OV_UHF_GET_RESULT(text);
  tag = Narrow(text);
  return 0;
}

}  // namespace

int main() {
  const HWND window = MakeMessageWindow(L"ReaderWindow", OnMessage);
  EXPECT(OV_UHF_PowerON() != 0);
  EXPECT_EQ(OV_UHF_HWND(window), 1);
  EXPECT_EQ(OV_UHF_Open(), 1);

  // Only a firmware of 70 or later takes a session; the library read it at the open.
  EXPECT_EQ(OV_UHF_SET_Session('1'), 1);

  const DWORD start = GetTickCount();
  EXPECT_EQ(OV_UHF_ReadEPC_Continuous(), 1);
  EXPECT(GetTickCount() - start < 1000);
  PumpUntil(5'000, [] { return !tag.empty(); });
  EXPECT_TEXT(tag, "1000AAAA0001");
  EXPECT_EQ(OV_UHF_Stop(), 1);

  // As in uhf_check: Wine's close does not end the reading thread's read, so the process does.
  DestroyWindow(window);
  ExitProcess(ov410::wine::Verdict("OV_UHF after XON/XOFF"));
}
