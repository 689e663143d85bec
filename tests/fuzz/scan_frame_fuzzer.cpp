#include "platform/scanners/framed_codec.h"
#include "tests/fuzz/fuzz.h"

using namespace ov410;
using namespace ov410::platform;

// Every frame fits the buffer in which it is posted, and nothing spoils the next good one.
OV410_FUZZ_TARGET(input) {
  FrameReader reader;
  std::optional<Bytes> frame;
  for (const std::uint8_t byte : input) {
    frame = reader.Add(byte);
    if (!frame) continue;
    fuzz::Require(frame->size() <= 512 && frame->front() == 0x02 && frame->back() == 0x03);
    ClassifyFrame(*frame);
  }
  for (const std::uint8_t byte : {0x02, 0x20, 0x60, 0x10, 0x42, 0x03}) frame = reader.Add(byte);
  fuzz::Require(frame == Bytes{0x02, 0x20, 0x60, 0x02, 0x03});
}
