// What the programs that run under Wine share besides their expectations: a window for the
// libraries' messages, the loop that runs them, and wide text made readable.
#pragma once

#include <windows.h>

#include <string>

namespace ov410::wine {

// A message-only window of its own class, whose messages go to `procedure`.
inline HWND MakeMessageWindow(const wchar_t* class_name, WNDPROC procedure) {
  WNDCLASSW type{};
  type.lpfnWndProc = procedure;
  type.hInstance = GetModuleHandleW(nullptr);
  type.lpszClassName = class_name;
  RegisterClassW(&type);
  return CreateWindowW(class_name, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance,
                       nullptr);
}

// Lets the libraries' timers and messages run for a while, or until `done`.
template <typename Done>
void PumpUntil(DWORD milliseconds, Done done) {
  const DWORD start = GetTickCount();
  while (!done() && GetTickCount() - start < milliseconds) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

// The text in the code page, or "(null)".
inline std::string Narrow(const WCHAR* text, UINT code_page = CP_ACP) {
  if (!text) return "(null)";
  const int size = WideCharToMultiByte(code_page, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string narrow(size, '\0');
  WideCharToMultiByte(code_page, 0, text, -1, narrow.data(), size, nullptr, nullptr);
  narrow.pop_back();  // The terminator.
  return narrow;
}

}  // namespace ov410::wine
