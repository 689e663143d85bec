/*
 * Tests the rfBridge calls, which offer the reader front's functions with packed bytes and
 * caller-owned buffers, on a host radio and on a scripted legacy reader.
 */
#include <ov410/rfbridge.h>

#include "tests/readerfront/front_test.h"

namespace ov410::test {
namespace {

using Bridge = ConnectedTest;

TEST_F(Bridge, HandsOverAnIdToAWindowThatDisconnects) {
  Connect('n');
  TestWindow window;
  Bytes tag(15);
  // The window fetches the ID while handling the message and disconnects at once, inside the
  // reading that posted it. Just one message may arrive, and the radio must be stopped afterwards.
  window.OnMessage([&](const Message&) {
    EXPECT_EQ(MessageReturn(tag.data()), tag.data());
    rfDisConnection();
  });
  EXPECT_EQ(rfBridgeReadPortalID(window.handle(), 0), 1);
  EXPECT_THAT(window.TakeMessages(1000), testing::ElementsAre(Message{1034}));
  EXPECT_EQ(tag, Hex("0E" + kFirstTag));
  EXPECT_FALSE(simulator::PzdrfidRadio().State().started);
}

TEST_F(Bridge, PacksTheStatusAndCopiesTextsWithoutATerminator) {
  Connect('A');
  device_->Expect(Hex("05 00 0B 69 F8"),
                  LegacyReply("00 0B 01 50 04 33 01 05 06 07 08 09 0A 0B 0C 0D 0E E1 FF 11 12 81"));
  Bytes packet(RF_BRIDGE_STATUS_SIZE);
  rfBridgeGetReaderStatus(packet.data());
  EXPECT_EQ(packet, Hex("01 00 010001 33 01 0506090A0B0C0D0E1112 1E 00 01000001"));
  EXPECT_EQ(ReadDeviceFile(u"debug.txt"), Ascii("1234\r\n\r\n"));

  // The dots show which characters were written: none for the chip version and eight for the API
  // version. No terminator is added, so a caller has to clear the buffer first.
  char text[] = "..........";
  EXPECT_STREQ(rfBridgeGetChipVersion(text), "..........");
  EXPECT_STREQ(rfBridgeGetApiVersion(text), "Rev 3.09..");
}

TEST_F(Bridge, PassesSettingsOn) {
  Connect('A');
  device_->Expect(Hex("06 00 12 E1"), Hex("00"));
  EXPECT_EQ(rfBridgeSetRFPowerLevel(30), 1);
  rfBridgeSetSensitivity(0x5A);
  // Only the presence of the value among the written bytes is checked, not the whole command.
  EXPECT_THAT(device_->TakeWritten(), testing::Contains(0x5A));
  char text[] = "....";
  EXPECT_STREQ(rfBridgeGetFirmwareVersion(text), "V1..");
}

}  // namespace
}  // namespace ov410::test
