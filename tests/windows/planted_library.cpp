// What anyone might put in the current folder under the name of a library that the kit loads at run
// time. It says where it was loaded from, and answers the radio library's power-on with a value of
// its own.

#include "tests/windows/planted_library.h"

extern "C" {

__declspec(dllexport) int OVKSUHF_PowerON() { return ov410::wine::kPlantedPowerOnResult; }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    WCHAR path[MAX_PATH] = {};
    GetModuleFileNameW(instance, path, MAX_PATH);
    SetEnvironmentVariableW(ov410::wine::kPlantedLibraryVariable, path);
  }
  return TRUE;
}

}  // extern "C"
