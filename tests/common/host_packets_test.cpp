/*
 * Feeds hand-written bytes to TakeHostPacket, which takes one packet off the front of the view at
 * each call. The first test follows the view through a row of packets to an incomplete one. The
 * second shows that a complete packet with too little in it does not stop the walk.
 */
#include "common/host_packets.h"

#include "tests/support/terminal_test.h"

namespace ov410::test {
namespace {

using testing::ElementsAreArray;

TEST(HostPacketsTest, ABufferIsWalkedUpToAPacketThatRunsPastItsEnd) {
  // Bytes 4 and 5 of a packet count the 32-bit words after its eight-byte header, low byte first:
  // 0200 stands for 8 bytes.
  const Bytes bytes = Hex("01 00 0000 0200 0000  0F000000 10270000") +
                      Hex("01 00 0510 0100 0000  FFFFFFFF") +
                      Hex("01 80 0500 0500 0000  00000000 11642000 00000000 0800 1111 CCAE 0000") +
                      Hex("01 C1 0600 0400 0000  00000000 C3040000 00000000 81EEEEEE") +
                      Hex("01 00 0100 0200 0000  11270000 1A0300");
  ByteView buffer = bytes;

  const auto begin = std::get<CommandBeginPacket>(TakeHostPacket(buffer).value().content);
  EXPECT_EQ(begin.command, 0x0Fu);
  EXPECT_EQ(begin.time, 10'000u);

  EXPECT_EQ(TakeHostPacket(buffer).value().type, 0x1005);

  const auto tag = std::get<InventoryPacket>(TakeHostPacket(buffer).value().content);
  // The packet's last two bytes, 0000, are not part of the tag's data.
  EXPECT_THAT(tag.tag_data, ElementsAreArray(Hex("0800 1111 CCAE")));
  EXPECT_EQ(tag.narrow_band_reading, 100);
  EXPECT_EQ(tag.wide_band_reading, 120);

  const auto access = std::get<TagAccessPacket>(TakeHostPacket(buffer).value().content);
  EXPECT_TRUE(access.failed);
  EXPECT_EQ(access.command, 0xC3);
  EXPECT_EQ(access.tag_error_code, 4);
  // The three EE bytes that follow 81 must not get into the number.
  EXPECT_EQ(access.mac_error, 0x81u);

  EXPECT_FALSE(TakeHostPacket(buffer));
  // The last packet needs 8 + 8 bytes and has 15, which all stay in the view.
  EXPECT_EQ(buffer.size(), 15u);
}

TEST(HostPacketsTest, APacketTooShortForItsFieldsIsSteppedOver) {
  for (const char* packet :
       {"01 00 0000 0100 0000  0F000000", "01 00 0100 0000 0000",
        "01 00 0500 0200 0000  00000000 00000000",
        "01 40 0500 0300 0000  00000000 00000000 00000000", "01 00 0600 0100 0000  00000000",
        "01 00 0C00 0200 0000  00000000 00000000", "01 00 0040 0200 0000  00000000 00000000"}) {
    const Bytes bytes = Hex(packet);
    ByteView buffer = bytes;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(TakeHostPacket(buffer).value().content))
        << packet;
    EXPECT_TRUE(buffer.empty()) << packet;
  }
}

}  // namespace
}  // namespace ov410::test
