// The power manager's notifications and the battery. A desktop has no battery driver of the
// terminal's kind: the battery reads full, on mains power.
//
// The desktop tells of a resume with WM_POWERBROADCAST, which reaches top-level windows only.
// While anyone has asked for notifications, a hidden window on a thread of its own turns each
// resume into a POWER_BROADCAST record in the queues of those who asked for PBT_RESUME.

#include <cecalls.h>

#include <map>

#include "windows/src/message_queues.h"
#include "windows/src/section.h"

namespace {

constexpr WCHAR kWatcherClass[] = L"CECALLS power manager";

struct Request {
  HANDLE queue;
  DWORD kinds;
};

extern "C" IMAGE_DOS_HEADER __ImageBase;

Section section;          // Over the requests.
Section watcher_section;  // Over starting and stopping the watcher, which takes `section`.
std::map<HANDLE, Request> requests;

void Broadcast(DWORD kind) {
  POWER_BROADCAST broadcast{};
  broadcast.Message = kind;
  const Section::Lock lock(section);
  for (const auto& [handle, request] : requests) {
    if (request.kinds & kind) WriteRecord(request.queue, &broadcast, sizeof broadcast);
  }
}

LRESULT CALLBACK WatchPower(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_POWERBROADCAST &&
      (wparam == PBT_APMRESUMESUSPEND || wparam == PBT_APMRESUMEAUTOMATIC)) {
    Broadcast(PBT_RESUME);
    return TRUE;
  }
  if (message == WM_CLOSE) {
    DestroyWindow(window);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Runs the window of one watcher; `ready` is set once the window exists, or could not be made.
DWORD WINAPI RunWatcher(LPVOID ready) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = WatchPower;
  window_class.hInstance = reinterpret_cast<HINSTANCE>(&__ImageBase);
  window_class.lpszClassName = kWatcherClass;
  RegisterClassW(&window_class);
  const HWND window = CreateWindowExW(0, kWatcherClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                      window_class.hInstance, nullptr);
  SetEvent(static_cast<HANDLE>(ready));
  if (!window) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

// The watcher runs from the first request to the end of the last. Under `watcher_section`.
class Watcher {
 public:
  void Start() {
    if (thread_) return;
    const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, RunWatcher, ready, 0, &thread_id_);
    if (thread_) WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
  }

  void Stop() {
    if (!thread_) return;
    EnumThreadWindows(thread_id_, CloseWindow, 0);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }

 private:
  static BOOL CALLBACK CloseWindow(HWND window, LPARAM) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
  }

  HANDLE thread_ = nullptr;
  DWORD thread_id_ = 0;
};

Watcher watcher;

}  // namespace

extern "C" HANDLE WINAPI RequestPowerNotifications(HANDLE queue, DWORD kinds) {
  if (!IsMessageQueue(queue)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The request's handle is an event that nobody signals: a name for the request.
  const HANDLE request = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!request) return nullptr;
  const Section::Lock start_lock(watcher_section);
  {
    const Section::Lock lock(section);
    requests[request] = {queue, kinds};
  }
  watcher.Start();
  return request;
}

extern "C" DWORD WINAPI StopPowerNotifications(HANDLE request) {
  const Section::Lock stop_lock(watcher_section);
  bool last = false;
  {
    const Section::Lock lock(section);
    if (requests.erase(request) == 0) return ERROR_INVALID_HANDLE;
    last = requests.empty();
  }
  CloseHandle(request);
  if (last) watcher.Stop();
  return ERROR_SUCCESS;
}

extern "C" BOOL WINAPI GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX status, BOOL) {
  if (!status) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *status = {};
  status->ACLineStatus = AC_LINE_ONLINE;
  status->BatteryFlag = BATTERY_FLAG_HIGH;
  status->BatteryLifePercent = 100;
  status->BatteryLifeTime = BATTERY_LIFE_UNKNOWN;
  status->BatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
  status->BackupBatteryFlag = BATTERY_FLAG_HIGH;
  status->BackupBatteryLifePercent = 100;
  status->BackupBatteryLifeTime = BATTERY_LIFE_UNKNOWN;
  status->BackupBatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
  return TRUE;
}
