#include "platform/scanners/line_codec.h"
#include "tests/fuzz/fuzz.h"

using namespace ov410;
using namespace ov410::platform;

// A line is all that lay between two CRs, and its barcode fits the application's buffers.
OV410_FUZZ_TARGET(input) {
  ScanLineReader reader;
  std::size_t start = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const auto line = reader.Add(input[i]);
    fuzz::Require(line.has_value() == (input[i] == '\r' && i - start < 512));
    if (line) {
      fuzz::Require(std::ranges::equal(*line, input.subspan(start, i - start)));
      const Barcode barcode = Decode1DLine(*line, AnnouncesCodeIdLetters(*line));
      fuzz::Require(barcode.text.size() < 512 && barcode.name.size() < 12 &&
                    barcode.letter.size() < 2);
    }
    if (input[i] == '\r') start = i + 1;
  }
}
