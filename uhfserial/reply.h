// What the frames of the serial UHF module mean.
#pragma once

#include <cstddef>
#include <string>

#include "common/bytes.h"

namespace ov410::uhfserial {

struct Reply {
  enum Kind {
    kUnknown,
    kReady,     // The answer to the wake byte.
    kText,      // The answer to a query.
    kLongData,  // A tag, or what was read from one.
    kResult,    // How an operation ended, in words.
  };

  // The most that a frame can announce: class A5 with a length byte of 255.
  static constexpr std::size_t kMaxText = 1528;

  Kind kind = kUnknown;
  std::string text = {};  // ANSI.
};

// Takes any frame of FrameCollector.
Reply ParseReply(ByteView frame);

}  // namespace ov410::uhfserial
