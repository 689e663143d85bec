// Forwarding to a library that serves the common UHF operations.
#pragma once

#include <ov410/ov410uhf.h>
#include <ov410/ovksuhf.h>
#include <windows.h>

#include <concepts>
#include <memory>
#include <string_view>

#include "common/guarded.h"
#include "common/loaded_library.h"
#include "common/lock.h"
#include "common/text.h"

namespace ov410::uhfserial {

// Each is the name of a library and, with an underscore, the prefix of its exports.
inline constexpr WideView kSerialLibrary = TEXT("OV410UHF");
inline constexpr WideView kRadioLibrary = TEXT("OVKSUHF");

// For the two arguments that are forwarded cut: a lock's User flag, and the LBT channel mask.
constexpr int LowByte(int argument) { return argument & 0xFF; }

// Holds at most one such library. A call keeps it in memory until it returns, even if another
// thread, or a window procedure that the call runs, unloads it meanwhile.
class UhfBackend {
 public:
  // Loads one of the two in place of the library held before, and gives false, holding none, if it
  // cannot. A library that replaces itself keeps its state. It comes from the application's folder,
  // or where that has none, from the system's (LoadKitLibrary).
  bool Load(WideView name);

  // Whether there was a library.
  bool Unload();

  // Holds the library of that name when none is held and an earlier user left it loaded and open,
  // and says whether it did. A library that is not loaded is never open, so loading it to ask
  // leaves nothing behind.
  bool TakeUpIfOpen(WideView name);

  bool Is(WideView name) const;

  // Looks the operation up and calls it. Gives 0 without a library, or if it has no such export.
  template <typename Function, typename... Arguments>
  int Call(WideView operation, Arguments... arguments) const noexcept {
    return Guarded(0, [&] {
      const auto library = Current();
      Function* function = library ? FunctionAt<Function>(library->Find(operation)) : nullptr;
      return function ? function(arguments...) : 0;
    });
  }

 private:
  struct Library {
    FARPROC Find(WideView operation) const;

    WideView name;
    LoadedLibrary module;
  };

  std::shared_ptr<const Library> Current() const;
  std::shared_ptr<const Library> Exchange(std::shared_ptr<const Library> library);

  mutable CriticalSection lock_;
  std::shared_ptr<const Library> library_;
};

template <typename Function, std::same_as<Function>>
using CommonType = Function;

}  // namespace ov410::uhfserial

// Calls an operation, named without prefix. It compiles only if both libraries declare it alike.
#define OV410_CALL_BACKEND(backend, operation, ...)                                          \
  (backend).Call<CommonType<decltype(OV410UHF_##operation), decltype(OVKSUHF_##operation)>>( \
      TEXT("") #operation __VA_OPT__(, ) __VA_ARGS__)
