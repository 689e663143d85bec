#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace ov410 {

// An export as the function that it is. The cast passes through void (*)(), which stands for any
// function, since FARPROC has a type of its own.
template <typename Function>
Function* FunctionAt(FARPROC address) {
  return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(address));
}

// Loads a library that the kit needs at run time. A name with a folder is loaded from there. A bare
// name is looked for in the application's folder, and where that has no such file, in the system's
// own folders; never in the current folder or along PATH, where desktop Windows would also look and
// anyone may put a library of that name. Gives null, with the system's last error, if it cannot.
HMODULE LoadKitLibrary(const WCHAR* name);

// A library loaded by LoadKitLibrary, and freed with this object.
//
// When the process exits, the state of a library that was loaded later is destroyed before that of
// the library that loaded it. The loader's own destructors may free it, but must not call it.
class LoadedLibrary {
 public:
  LoadedLibrary() = default;
  explicit LoadedLibrary(const WCHAR* name) : module_(LoadKitLibrary(name)) {}

  explicit operator bool() const { return module_ != nullptr; }

  // Null if the library is not loaded or has no such export.
  template <typename Function>
  Function* Find(const WCHAR* name) const {
    return FunctionAt<Function>(GetProcAddressW(module_.get(), name));
  }

  // Whether there was a library to free.
  bool Free() { return FreeLibrary(module_.release()); }

 private:
  struct Freer {
    void operator()(HMODULE module) const { FreeLibrary(module); }
  };

  std::unique_ptr<std::remove_pointer_t<HMODULE>, Freer> module_;
};

}  // namespace ov410

// Looks up an export with the type that its header declares.
#define OV410_FIND_EXPORT(library, name) (library).template Find<decltype(name)>(TEXT("") #name)
