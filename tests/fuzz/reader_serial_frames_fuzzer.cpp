/*
 * Runs the same bytes through the decoders of three serial reader protocols, both as one complete
 * reply and byte by byte through a frame or tag reader. IDs and data that are checked must occur
 * in the input; calls whose results are dropped only have to survive it.
 */
#include "readerfront/legacy/legacy_commands.h"
#include "readerfront/legacy/legacy_status.h"
#include "readerfront/stx/register_block.h"
#include "readerfront/stx/stx_frames.h"
#include "readerfront/tilde/tilde_frames.h"
#include "tests/fuzz/fuzz.h"

using namespace ov410;
using namespace ov410::readerfront;
using fuzz::Require;

namespace {

// Compares contents and not addresses, so a decoder may return a copy. An empty part counts as
// found in any input.
bool IsPartOf(ByteView whole, ByteView part) {
  return AsText(whole).find(AsText(part)) != std::string_view::npos;
}

void DecodeLegacy(ByteView input) {
  using namespace legacy_command;
  for (const LegacyCommand& command : {kVersion, kP4LockId, kPowerOn}) {
    if (const auto data = FindLegacyReply(command, input).data) Require(IsPartOf(input, *data));
  }
  if (const auto frame = ParseMultiReply(input).data) IdToReport(*frame);
  ReaderStatusRecord record{};
  ParseLegacyStatus(input, PowerScale::kInverted, record);
  ShiftBitsLeft(input);

  LegacyFrameReader reader(IsAcceptedFamily);
  for (const std::uint8_t byte : input) {
    reader.Append(byte);
    // Drained after each byte, so that a byte completing several frames leaves none waiting.
    while (const auto frame = reader.Next()) {
      if (const auto id = IdToReport(*frame)) Require(IsPartOf(input, *id));
    }
  }
}

void DecodeStx(ByteView input) {
  if (const auto payload = FindStxPayload(input)) StxReplyData("RB", *payload);
  if (const auto data = TagBlockData(input)) Require(IsPartOf(input, *data));
  HoldsStopReply(input);
  RegisterBlock registers;
  registers.Update(input);
  ReaderStatusRecord record{};
  registers.CopyTo(record.registers);

  StxTagFrameReader reader;
  for (const std::uint8_t byte : input) {
    reader.Append(byte);
    while (const auto frame = reader.Next()) {
      // The separate test for emptiness is needed because IsPartOf accepts an empty ID.
      for (const ByteView id : IdsInStxFrame(*frame)) Require(!id.empty() && IsPartOf(input, id));
    }
  }
}

void DecodeTilde(ByteView input) {
  // An implication: input taken as a finished write must also count as a tilde answer, but not the
  // reverse.
  Require(!IsWriteDone(input) || HoldsTildeAnswer(input));
  TildeStatusBlock status;
  ParseTildeStatus(input, status);
  Require(status.version.size() <= 3);
  ParseTildeReadData(input);
  for (const bool gen2 : {false, true}) {
    // A new reader for each setting, so that nothing carries over between the passes.
    TildeTagReader reader(gen2);
    for (const std::uint8_t byte : input) reader.Take(byte);
  }
}

}  // namespace

// Whatever a serial reader module sends, every ID and datum comes out of the bytes received.
OV410_FUZZ_TARGET(input) {
  DecodeLegacy(input);
  DecodeStx(input);
  DecodeTilde(input);
}
