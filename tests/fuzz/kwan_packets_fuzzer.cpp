/*
 * Splits the input into module packets three times, whole, by single bytes and in pieces of 13,
 * and requires equal results. The packets then go through tracing and into one inventory table.
 */
#include <vector>

#include "tests/fuzz/fuzz.h"
#include "uhfmodule/inventory_table.h"
#include "uhfmodule/packet_reader.h"
#include "uhfmodule/packet_trace.h"

namespace {

using namespace ov410;
using namespace ov410::uhfmodule;
using fuzz::Require;

std::vector<ModulePacket> PacketsOf(ByteView stream, std::size_t piece_size) {
  PacketReader reader;
  std::vector<ModulePacket> packets;
  fuzz::InPiecesOf(piece_size, stream, [&](ByteView piece) {
    reader.Append(piece);
    // What stays pending after a piece is bounded, so it cannot grow with the stream.
    Require(reader.incomplete_size() < kLongestPacket);
    while (reader.items_waiting() > 0) {
      const PacketReader::Item item = reader.Take();
      if (const auto* packet = std::get_if<ModulePacket>(&item)) packets.push_back(*packet);
    }
  });
  return packets;
}

}  // namespace

// A stream gives the same packets however it is split, and each can be traced and stored.
OV410_FUZZ_TARGET(input) {
  if (input.size() >= kFrameSize) ParseRegisterResponse(input, Register::kVersion);

  const auto packets = PacketsOf(input, input.size());
  Require(PacketsOf(input, 1) == packets && PacketsOf(input, 13) == packets);

  InventoryTable table;
  for (const ModulePacket& packet : packets) {
    Require(packet.data().size() <= kLongestPacketData && !PacketTrace(packet).empty());
    // The value is dropped; the call only has to survive any packet.
    packet.register_value();
    table.InsertTag(packet.data(), 0);
  }
  // Strictly ascending keys also mean that a tag inserted twice has one entry.
  for (int i = 1; i < table.size(); ++i) Require(table.At(i - 1)->key < table.At(i)->key);
}
