#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string_view>

#include "common/bytes.h"
#include "common/lock.h"
#include "platform/posted_buffers.h"
#include "platform/printer/printer_answers.h"
#include "platform/readers/listening_port.h"

namespace ov410::platform {

// The serial printer, and the magnetic-stripe reader that shares its port.
class Printer {
 public:
  Printer();

  bool Open(int port_number);
  void Close() { port_.Close(); }
  void SetWindow(HWND window) { window_ = window; }

  // Each command is one write. These say whether it went out.
  bool Send(ByteView command) { return port_.Write(command); }
  bool Set(ByteView setting, std::uint8_t value);
  bool Initialise();

  void SendBarcode(std::string_view text, std::uint8_t type);
  void SendBitmap(const WCHAR* path);

  // These ask the printer, wait a fixed time, and give what is known by then.
  bool HasImage();
  int PowerState();

  int image_height() const { return image_height_; }
  void CopyTrack(WCHAR* buffer);

 private:
  ListeningPort::Sequel OnByte(std::uint8_t byte);
  bool SendRows(const BITMAP& bitmap);

  std::atomic<HWND> window_ = nullptr;
  std::atomic<int> power_state_ = 0;
  std::atomic<bool> image_in_memory_ = false;
  std::atomic<int> image_height_ = 0;

  CriticalSection lock_;  // For the members below.
  PrinterAnswerReader answers_;
  PostedTexts<kLongestTrack> tracks_;
  ListeningPort port_;
};

}  // namespace ov410::platform
