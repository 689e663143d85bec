#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "common/bytes.h"
#include "common/serial_port.h"

namespace ov410::uhfmodule {

// The serial line to the module: 115200 baud, 8N1, no flow control.
class CommPort {
 public:
  // A port that is open already stays as it is, whatever the name.
  bool Open(const WCHAR* name);
  void Close();
  bool IsOpen() const { return port_.IsOpen(); }

  // The part of `buffer` that was filled with what had arrived; it never waits. After an error on
  // the line one read gives nothing.
  ByteView Read(std::span<std::uint8_t> buffer);

  // Whether all of the bytes went out.
  bool Write(ByteView bytes);

  // Discards what has arrived, and says whether there was anything.
  bool PurgeReceive();

 private:
  bool ApplyLineSettings();

  SerialPort port_;
};

}  // namespace ov410::uhfmodule
