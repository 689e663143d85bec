// Work that ends after the application's last FreeLibrary: the worker's release is then the last
// one, and the library is unloaded on the worker, under the loader lock. Nothing that runs there
// may wait for the worker itself, or the library would stay, and the process with it.

#include <ov410/cenorbelras.h>
#include <ov410/ovksuhf.h>
#include <windows.h>

#include <string>

#include "common/loaded_library.h"
#include "simulator/tag_field.h"
#include "tests/windows/check.h"
#include "tests/windows/program.h"

namespace {

using ov410::LoadedLibrary;

// Whether the library has gone within the time.
bool IsUnloadedWithin(const WCHAR* name, DWORD milliseconds) {
  ov410::wine::PumpUntil(milliseconds, [name] { return GetModuleHandleW(name) == nullptr; });
  return GetModuleHandleW(name) == nullptr;
}

// With no tag in the field, a search for one gives up after a second.
void SearchThatGivesUp() {
  ov410::simulator::TheTagField().Place({});
  LoadedLibrary radio(L"OVKSUHF.dll");
  if (!EXPECT(static_cast<bool>(radio))) return;
  EXPECT_EQ(OV410_FIND_EXPORT(radio, OVKSUHF_PowerON)(), 1);
  EXPECT_EQ(OV410_FIND_EXPORT(radio, OVKSUHF_Open)(), 1);
  OV410_FIND_EXPORT(radio, OVKSUHF_SET_ScanTime)(1);
  EXPECT_EQ(OV410_FIND_EXPORT(radio, OVKSUHF_ReadUID_TagSelect)('y', nullptr), 1);
  EXPECT(radio.Free());
  EXPECT(GetModuleHandleW(L"OVKSUHF.dll") != nullptr);  // The search holds it.
  EXPECT(IsUnloadedWithin(L"OVKSUHF.dll", 5000));
}

LRESULT CALLBACK Ignore(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window, message, wparam, lparam);
}

// The stand-in for the dial-up service, from the folder beside this program.
bool LoadDialUpStandIn() {
  WCHAR path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  folder.erase(folder.find_last_of(L'\\') + 1);
  return LoadLibraryW((folder + L"stand-ins\\rasapi32.dll").c_str()) != nullptr;
}

// The stand-in for the dial-up service answers no dial.
void DialThatFails() {
  if (!EXPECT(LoadDialUpStandIn())) return;
  LoadedLibrary connector(L"CeNorbelRas.dll");
  if (!EXPECT(static_cast<bool>(connector))) return;
  const HWND window = ov410::wine::MakeMessageWindow(L"DialWindow", Ignore);
  EXPECT_EQ(OV410_FIND_EXPORT(connector, RasConnection)(window), 1);
  EXPECT(connector.Free());
  EXPECT(GetModuleHandleW(L"CeNorbelRas.dll") != nullptr);  // The dial holds it.
  EXPECT(IsUnloadedWithin(L"CeNorbelRas.dll", 5000));
}

}  // namespace

// The argument names the work: "radio" or "dial-up".
int main(int argument_count, char** arguments) {
  const std::string work = argument_count > 1 ? arguments[1] : "";
  if (work == "radio") {
    SearchThatGivesUp();
  } else if (work == "dial-up") {
    DialThatFails();
  } else {
    EXPECT(!"a known work");
  }
  return ov410::wine::Verdict(("ending of the " + work).c_str());
}
