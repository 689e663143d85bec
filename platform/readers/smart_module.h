#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "common/lock.h"
#include "platform/posted_buffers.h"
#include "platform/readers/answer_line.h"
#include "platform/readers/listening_port.h"

namespace ov410::platform {

// The 13.56 MHz smart module, which answers each read command with one line and is switched off in
// between. Its port stays open until the process ends.
class SmartModule {
 public:
  SmartModule();

  bool Open(HWND window);
  void RequestRead();

 private:
  static constexpr std::size_t kLongestLine = 511;

  ListeningPort::Sequel OnByte(std::uint8_t byte);
  void EndLine();

  CriticalSection lock_;
  HWND window_ = nullptr;
  AnswerLine<kLongestLine> line_;
  PostedTexts<kLongestLine> texts_;
  ListeningPort port_;
};

}  // namespace ov410::platform
