// The protocol of the framed scan engine. A frame is STX, a sequence byte, a body and ETX; between
// STX and ETX those two and DLE are escaped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/bytes.h"

namespace ov410::platform {

inline constexpr std::size_t kLongestFrame = 512;  // On the wire, with STX and ETX.

// Each byte is weighted with its distance from the end: the last counts once, the one before twice.
std::uint16_t NewScanChecksum(ByteView bytes);

// Makes the host's frames, ready for the wire, and keeps the numbers that go into them.
class FrameWriter {
 public:
  // A number that names no command makes a frame without a payload.
  Bytes Command(std::uint8_t number);
  Bytes Synchronisation();
  Bytes Ack() const;
  Bytes Abort() const;

  void AdvanceFrameCounter();

 private:
  std::uint8_t AnsweredSequence() const;

  std::uint8_t sequence_ = 0x12;
  std::uint8_t frame_counter_ = 0;
  bool first_command_ = true;
};

// Collects the engine's frames byte by byte. One that is too long or broken off is dropped, as is
// anything between two frames.
class FrameReader {
 public:
  // The frame that this byte completes, unescaped, from STX to ETX.
  std::optional<Bytes> Add(std::uint8_t byte);

 private:
  Bytes escaped_;  // Empty between frames.
};

enum class EngineFrame {
  kData,     // To be acknowledged and handed to the application.
  kNoData,   // The application is told so, and the exchange is aborted.
  kRefusal,  // The exchange is aborted.
  kDone,     // To be acknowledged; the frame counter moves on.
  kOther,
};

EngineFrame ClassifyFrame(ByteView frame);

}  // namespace ov410::platform
