/*
 * Parses the input as SSI packets whole, by single bytes and in pieces of 7, requires equal
 * packets, and turns those with decode data into barcodes.
 */
#include <vector>

#include "platform/scanners/ssi_codec.h"
#include "tests/fuzz/fuzz.h"

using namespace ov410;
using namespace ov410::platform;

namespace {

std::vector<SsiPacket> PacketsOf(ByteView stream, std::size_t piece_size) {
  SsiPacketReader reader;
  std::vector<SsiPacket> packets;
  fuzz::InPiecesOf(piece_size, stream, [&](ByteView piece) {
    reader.Append(piece);
    while (const auto packet = reader.Next()) packets.push_back(*packet);
  });
  return packets;
}

}  // namespace

// The packets are the same however the stream is split, and a barcode fits its buffers.
OV410_FUZZ_TARGET(input) {
  const auto packets = PacketsOf(input, input.size());
  fuzz::Require(PacketsOf(input, 1) == packets && PacketsOf(input, 7) == packets);
  for (const SsiPacket& packet : packets) {
    // Only decode data is unpacked as a barcode; other packets are just compared.
    if (packet.opcode() != SsiOpcode::kDecodeData) continue;
    const Barcode barcode = SsiDecodeEntry::Of(packet).ToBarcode();
    // Strictly less, which leaves room for a terminating zero in buffers of 512, 20 and 2
    // characters.
    fuzz::Require(barcode.text.size() < 512 && barcode.name.size() < 20 &&
                  barcode.letter.size() < 2);
  }
}
