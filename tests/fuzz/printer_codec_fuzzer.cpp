#include <variant>

#include "platform/control_bytes.h"
#include "platform/printer/printer_answers.h"
#include "platform/printer/printer_commands.h"
#include "tests/fuzz/fuzz.h"

using namespace ov410::platform;
using ov410::fuzz::Require;

// As bytes from the port, the input gives only tracks that it holds whole and that fit their
// buffer. As a type and a text, it gives only a barcode command whose length byte is right.
OV410_FUZZ_TARGET(input) {
  PrinterAnswerReader reader;
  for (std::size_t end = 0; end < input.size(); ++end) {
    const PrinterAnswer answer = reader.Take(input[end]);
    if (const auto* track = std::get_if<StripeTrack>(&answer)) {
      Require(!track->text.empty() && track->text.size() <= 511 && track->text.front() != kStx);
      Require(std::ranges::equal(track->text, input.first(end).last(track->text.size())));
    }
  }

  if (input.empty()) return;
  const auto command = BarcodeCommand(ov410::AsText(input.subspan(1)), input[0]);
  Require(!command || command->size() == 4u + command->at(3));
}
