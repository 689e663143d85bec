#include "uhfmodule/library_app.h"

#include <winsock.h>

#include <utility>

namespace ov410::uhfmodule {
namespace {

bool StartSockets() {
  constexpr WORD kVersion = 0x0101;
  WSADATA data;
  return WSAStartup(kVersion, &data) == 0;
}

LibraryApp app;

}  // namespace

LibraryApp& App() { return app; }

LibraryApp::~LibraryApp() { CloseInstance(); }

bool LibraryApp::InitInstance() {
  sockets_started_ = StartSockets();
  if (!sockets_started_) {
    MessageBoxW(nullptr, TEXT("The socket layer could not be started."), TEXT("KWAN210LIB"), MB_OK);
  }
  return sockets_started_;
}

void LibraryApp::ExitInstance() {
  if (std::exchange(sockets_started_, false)) WSACleanup();
}

bool LibraryApp::OpenInstance() {
  const Lock lock(lock_);
  if (reader_) return false;
  reader_ = std::make_shared<ReaderDialog>(lock_, DialogProcedure);
  return true;
}

bool LibraryApp::CloseInstance() {
  const Lock lock(lock_);
  const auto reader = std::exchange(reader_, nullptr);
  if (!reader) return false;
  reader->link().Close();
  const Unlock unlock(lock_);
  reader->window().Destroy();
  return true;
}

INT_PTR CALLBACK LibraryApp::DialogProcedure(HWND window, UINT message, WPARAM wparam, LPARAM) {
  app.WithReader([&](ReaderDialog& reader) {
    if (reader.window().handle() == window) reader.OnMessage(message, wparam);
  });
  return FALSE;
}

}  // namespace ov410::uhfmodule

using ov410::uhfmodule::App;

// A load that cannot start the socket layer fails. The detach follows also then.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return App().InitInstance();
  if (reason == DLL_PROCESS_DETACH) App().ExitInstance();
  return TRUE;
}
