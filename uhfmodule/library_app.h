#pragma once

#include <windows.h>

#include <memory>

#include "common/guarded.h"
#include "common/lock.h"
#include "uhfmodule/reader_dialog.h"

namespace ov410::uhfmodule {

// The library's one global object: the reader instance, if there is one, and the lock over it.
//
// Every export and every message takes the lock, and it is given up only while the application's
// code can run or a wait for a command pauses. Whoever is inside also shares the ownership of the
// instance, so that closing it from a callback, a window procedure or another thread frees nothing
// that is in use.
class LibraryApp {
 public:
  LibraryApp() = default;
  ~LibraryApp();

  // At the library's attach and detach. False if the socket layer cannot be started.
  bool InitInstance();
  void ExitInstance();

  bool OpenInstance();
  bool CloseInstance();

  // Gives the result of `use`, or `failure` if there is no instance or it throws.
  template <typename Result, typename Use>
  Result WithReader(Result failure, Use use) {
    return Guarded(failure, [&]() -> Result {
      const Lock lock(lock_);
      const auto reader = reader_;
      return reader ? use(*reader) : failure;
    });
  }

  // For a `use` that cannot fail. Gives whether it ran.
  template <typename Use>
  bool WithReader(Use use) {
    return WithReader(false, [&](ReaderDialog& reader) {
      use(reader);
      return true;
    });
  }

 private:
  static INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  bool sockets_started_ = false;
  CriticalSection lock_;
  std::shared_ptr<ReaderDialog> reader_;
};

LibraryApp& App();

}  // namespace ov410::uhfmodule
