#pragma once

#include <windows.h>

namespace ov410::platform {

// Asks the user to wait for the imager, for as long as the object lives.
class WaitWindow {
 public:
  WaitWindow();
  ~WaitWindow();
  WaitWindow(const WaitWindow&) = delete;
  WaitWindow& operator=(const WaitWindow&) = delete;

 private:
  const HWND window_;
  const HFONT font_;
};

}  // namespace ov410::platform
