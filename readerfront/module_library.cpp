#include "readerfront/module_library.h"

#include "common/text.h"
#include "common/this_library.h"

namespace ov410::readerfront {
namespace {

std::atomic<bool> all_given_up = false;

}  // namespace

ModuleLibrary::ModuleLibrary(WideView file_name)
    : library_(InApplicationFolder(file_name).c_str()) {}

bool ModuleLibrary::IsGivenUp() const { return given_up_ || all_given_up; }

void ModuleLibrary::GiveUpAll() { all_given_up = true; }

}  // namespace ov410::readerfront
