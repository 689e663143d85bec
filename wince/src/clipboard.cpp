#include <windows.h>

#include <cstdlib>
#include <utility>

#include "wince/control/input.h"
#include "wince/src/errors.h"
#include "wince/src/forever.h"
#include "wince/src/handles.h"
#include "wince/src/scheduler.h"
#include "wince/src/text.h"

namespace wince {
namespace {

// Under the system lock.
struct Clipboard {
  void Replace(HLOCAL new_text) { LocalFree(std::exchange(text, new_text)); }

  DWORD opening_thread = 0;
  HLOCAL text = nullptr;
};

// Null, with the last error set, unless this thread has opened it.
Clipboard* OpenedClipboard(const SystemLock&) {
  auto& clipboard = Forever<Clipboard>();
  return clipboard.opening_thread == GetCurrentThreadId() ? &clipboard
                                                          : Fail<Clipboard*>(ERROR_ACCESS_DENIED);
}

}  // namespace

std::u16string control::ClipboardText() {
  const SystemLock lock;
  return std::u16string(ViewOf(static_cast<LPCWSTR>(Forever<Clipboard>().text)));
}

}  // namespace wince

using namespace wince;

HLOCAL LocalAlloc(UINT, SIZE_T size) {
  if (MustFail(__func__)) return nullptr;
  const HLOCAL memory = std::malloc(size);
  return memory ? memory : Fail<HLOCAL>(ERROR_NOT_ENOUGH_MEMORY);
}

HLOCAL LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}

HWND GetDesktopWindow() {
  static const auto desktop = static_cast<HWND>(NewHandleValue());
  return desktop;
}

BOOL OpenClipboard(HWND) {
  if (MustFail(__func__)) return FALSE;
  const SystemLock lock;
  DWORD& opening_thread = Forever<Clipboard>().opening_thread;
  if (opening_thread == 0) opening_thread = GetCurrentThreadId();
  return OpenedClipboard(lock) != nullptr;
}

BOOL CloseClipboard() {
  const SystemLock lock;
  Clipboard* clipboard = OpenedClipboard(lock);
  if (clipboard) clipboard->opening_thread = 0;
  return clipboard != nullptr;
}

BOOL EmptyClipboard() {
  const SystemLock lock;
  Clipboard* clipboard = OpenedClipboard(lock);
  if (clipboard) clipboard->Replace(nullptr);
  return clipboard != nullptr;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
  if (MustFail(__func__)) return nullptr;
  if (format != CF_UNICODETEXT) return Fail<HANDLE>(ERROR_NOT_SUPPORTED);
  const SystemLock lock;
  Clipboard* clipboard = OpenedClipboard(lock);
  if (!clipboard) return nullptr;
  clipboard->Replace(memory);
  return memory;
}
