#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/loaded_library.h"
#include "common/text.h"

namespace ov410::readerfront {

// The library of a kind of module, from the application's folder alone. OV410_FIND_EXPORT works on
// it.
class ModuleLibrary {
 public:
  explicit ModuleLibrary(WideView file_name);

  // Null if the library is missing, lacks the function, or has been given up.
  template <typename Function>
  Function* Find(const WCHAR* name) const {
    return IsGivenUp() ? nullptr : library_.Find<Function>(name);
  }

  // The library stays loaded, but an operation that is still under way can no longer reach it, nor
  // so disturb a later connection.
  void GiveUp() { given_up_ = true; }

  // The same for every module library, for good.
  static void GiveUpAll();

 private:
  bool IsGivenUp() const;

  LoadedLibrary library_;
  std::atomic<bool> given_up_ = false;
};

// Calls a function that may not have been found.
template <typename Result, typename... Parameters>
Result CallOr(std::type_identity_t<Result> missing, Result (*function)(Parameters...),
              std::type_identity_t<Parameters>... arguments) {
  return function ? function(arguments...) : missing;
}

template <typename Result, typename... Parameters>
void CallIfFound(Result (*function)(Parameters...), std::type_identity_t<Parameters>... arguments) {
  if (function) function(arguments...);
}

}  // namespace ov410::readerfront
