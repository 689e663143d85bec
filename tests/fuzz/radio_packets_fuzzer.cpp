#include "tests/fuzz/fuzz.h"
#include "uhfradio/host_errors.h"
#include "uhfradio/packet_parser.h"

using namespace ov410::uhfradio;
using ov410::fuzz::Require;

// Whatever an event carries lies within the buffer, and any error has a text that fits.
OV410_FUZZ_TARGET(input) {
  PacketParser parser([input](const RadioEvent& event) {
    if (event.data.empty()) return;
    Require(event.data.data() >= input.data() &&
            event.data.data() + event.data.size() <= input.data() + input.size());
  });
  parser.Parse(input);
  Require(parser.round().tag.size() <= 254);
  Require(!parser.failed() || !parser.round().error_text.empty());
  Require(MapHostErrorText(parser.round().error_text).size() <= 255);
}
