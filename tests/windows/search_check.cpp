// Where the kit finds the libraries that it loads at run time: in the application's folder, or else
// in the system's, and never in the current folder, where a library of each name has been planted.
// The current folder is the planted library's.
//
//   search_check absent     the application's folder has neither UHF back end, nor uhfrfid
//   search_check present    it has the whole kit

#include <ov410/ov410uhf.h>
#include <ov410/ov_uhf.h>
#include <windows.h>

#include <string>

#include "common/loaded_library.h"
#include "tests/windows/check.h"
#include "tests/windows/planted_library.h"
#include "tests/windows/program.h"

namespace {

using ov410::LoadedLibrary;
using ov410::wine::Narrow;

std::wstring CurrentFolder() {
  WCHAR folder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, folder);
  return folder;
}

std::wstring ApplicationFolder() {
  WCHAR path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.erase(folder.rfind(L'\\'));
}

// Where the planted library was loaded from, or the empty text.
std::string PlantedLoadedFrom() {
  WCHAR path[MAX_PATH] = {};
  GetEnvironmentVariableW(ov410::wine::kPlantedLibraryVariable, path, MAX_PATH);
  return Narrow(path);
}

// The folder of a loaded library's file, or the empty text.
std::wstring FolderOf(const WCHAR* name) {
  const HMODULE module = GetModuleHandleW(name);
  WCHAR path[MAX_PATH] = {};
  if (!module || !GetModuleFileNameW(module, path, MAX_PATH)) return {};
  std::wstring folder = path;
  return folder.erase(folder.rfind(L'\\'));
}

}  // namespace

int main(int argc, char** argv) {
  const bool present = argc > 1 && std::string(argv[1]) == "present";
  if (!EXPECT(GetFileAttributesW((CurrentFolder() + L"\\OVKSUHF.dll").c_str()) !=
              INVALID_FILE_ATTRIBUTES)) {
    return ov410::wine::Verdict("search");
  }

  // The front probes COM9, where nothing answers, and loads the radio library.
  EXPECT_EQ(OV_UHF_PowerON(), present ? 1 : 0);
  if (present) EXPECT(FolderOf(L"OVKSUHF.dll") == ApplicationFolder());
  EXPECT_EQ(OV_UHF_PowerOFF(), present ? 1 : 0);
  // The serial module library falls back on the radio library in the same way.
  EXPECT_EQ(OV410UHF_PowerON(), present ? 1 : 0);
  OV410UHF_PowerOFF();
  EXPECT_TEXT(PlantedLoadedFrom(), "");

  // A bare name that the application's folder lacks is the system's.
  EXPECT(static_cast<bool>(LoadedLibrary(L"version.dll")));
  EXPECT(static_cast<bool>(LoadedLibrary(L"OVKSUHF.dll")) == present);
  EXPECT_TEXT(PlantedLoadedFrom(), "");
  // A name with a folder is loaded from there.
  const std::wstring planted = CurrentFolder() + L"\\OVKSUHF.dll";
  EXPECT(static_cast<bool>(LoadedLibrary(planted.c_str())));
  EXPECT_TEXT(PlantedLoadedFrom(), Narrow(planted.c_str()));
  return ov410::wine::Verdict(present ? "search with the kit beside it" : "search without it");
}
