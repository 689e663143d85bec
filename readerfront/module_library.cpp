#include "readerfront/module_library.h"

#include "common/text.h"

namespace ov410::readerfront {
namespace {

std::atomic<bool> all_given_up = false;

}  // namespace

WideString InApplicationDirectory(WideView file_name) {
  WCHAR executable[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, executable, MAX_PATH);
  WideString path = executable;
  path.erase(path.rfind(TEXT('\\')) + 1);
  return path.append(file_name);
}

ModuleLibrary::ModuleLibrary(WideView file_name)
    : library_(InApplicationDirectory(file_name).c_str()) {}

bool ModuleLibrary::IsGivenUp() const { return given_up_ || all_given_up; }

void ModuleLibrary::GiveUpAll() { all_given_up = true; }

}  // namespace ov410::readerfront
