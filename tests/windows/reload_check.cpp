// OV_UHF freed while OV410UHF reads on COM9, which holds that library, and loaded again: the new
// front powers off the serial module that the old one left reading, and powers on through it.

#include <ov410/ov_uhf.h>
#include <windows.h>

#include <string>

#include "common/loaded_library.h"
#include "tests/windows/check.h"
#include "tests/windows/program.h"

namespace {

using ov410::LoadedLibrary;
using ov410::wine::Narrow;

#define FRONT(name) OV410_FIND_EXPORT(front, name)

// Powers on through a front of its own, starts a continuous read and frees that front.
void LeaveReading(HWND window) {
  LoadedLibrary front(L"OV_UHF.dll");
  if (!EXPECT(static_cast<bool>(front))) return;
  EXPECT(FRONT(OV_UHF_PowerON)() != 0);
  EXPECT_EQ(FRONT(OV_UHF_HWND)(window), 1);
  EXPECT_EQ(FRONT(OV_UHF_Open)(), 1);
  EXPECT_EQ(FRONT(OV_UHF_ReadEPC_Continuous)(), 1);
  EXPECT(front.Free());
  EXPECT(GetModuleHandleW(L"OV_UHF.dll") == nullptr);
  EXPECT(GetModuleHandleW(L"OV410UHF.dll") != nullptr);
}

std::string VersionThrough(const LoadedLibrary& front) {
  WCHAR version[OV_UHF_TEXT_CAPACITY] = {};
  FRONT(OV_UHF_GetLibVersion)(version);
  return Narrow(version);
}

}  // namespace

int main() {
  const HWND window = ov410::wine::MakeMessageWindow(L"ReaderWindow", DefWindowProcW);

  LeaveReading(window);
  {
    LoadedLibrary front(L"OV_UHF.dll");
    EXPECT_EQ(FRONT(OV_UHF_PowerOFF)(), 1);
    EXPECT(GetModuleHandleW(L"OV410UHF.dll") == nullptr);
  }

  LeaveReading(window);
  {
    LoadedLibrary front(L"OV_UHF.dll");
    EXPECT(FRONT(OV_UHF_PowerON)() != 0);
    EXPECT_TEXT(VersionThrough(front), "0852");  // The serial module's library.
    EXPECT_EQ(FRONT(OV_UHF_PowerOFF)(), 1);
    EXPECT(GetModuleHandleW(L"OV410UHF.dll") == nullptr);
    EXPECT(GetModuleHandleW(L"OVKSUHF.dll") == nullptr);
  }
  DestroyWindow(window);
  return ov410::wine::Verdict("OV_UHF loaded again");
}
