#pragma once

#include <shellapi.h>

namespace ov410 {

// How the window of a started program is to be shown.
enum class ShowCommand { kNormal = 1, kMaximized = 12 };

// Has the shell start a program or open a document, and does not wait for it. `verb` may be null.
inline BOOL OpenWithShell(const WCHAR* verb, const WCHAR* file, ShowCommand show) {
  SHELLEXECUTEINFO request{};
  request.cbSize = sizeof request;
  request.lpVerb = verb;
  request.lpFile = file;
  request.nShow = static_cast<int>(show);
  return ShellExecuteEx(&request);
}

}  // namespace ov410
