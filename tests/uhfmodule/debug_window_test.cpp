/*
 * Feeds packets and library calls to a KWAN instance and compares the text that its debug window
 * then shows. The fixture opens the window once the scripted connection stands, so the packets of
 * connecting are not in the log and numbering begins with the test's own. Packets sent through the
 * device are logged when the library polls, which happens while the test pumps messages; calls add
 * lines of their own. The text piles up in one box, so a test that wants a fresh log has to click
 * Clear first, which also sets the packet number back to 1.
 */
#include "common/text.h"
#include "tests/uhfmodule/kwan_test.h"

namespace ov410::test {
namespace {

using testing::EndsWith;

enum Item { kBox = 1000, kClear = 1001, kCom = 1002, kMsg = 1003 };

class KwanDebugWindowTest : public KwanScriptTest {
 protected:
  KwanDebugWindowTest() { KwShowDebugWindow(1); }

  static std::string Text(Item item = kBox) {
    const HWND control = GetDlgItem(Dialog(), item);
    // The length leaves out the terminating null, while GetWindowTextW counts it in the size of
    // the buffer, hence the + 1 below.
    std::u16string text(GetWindowTextLengthW(control), u'\0');
    GetWindowTextW(control, text.data(), text.size() + 1);
    return ToMultiByte(text);
  }

  static void Click(Item item) { SendDlgItemMessageW(Dialog(), item, BM_CLICK, 0, 0); }
  static bool Ticked(Item item) { return SendDlgItemMessageW(Dialog(), item, BM_GETCHECK, 0, 0); }
};

TEST_F(KwanDebugWindowTest, TracesEachKindOfPacket) {
  // Numbers are little-endian: D2040000 in End() is 1234 ms. The low bit of the second byte
  // depends on the type: Continue at a command's begin, an error in inventory and access packets.
  // Its top two bits count padding bytes to cut from the data, so 40 turns 3000AB00 into 30-00-AB
  // and 80 turns BEEF0000 into BE-EF.
  Receive(End() + Hex("01 01 0000 0200 0000 0F000000 05000000") +
          Hex("01 00 0000 0200 0000 19000000 06000000") +
          Hex("01 00 0100 0200 0000 07000000 09030000") +
          Hex("01 40 0500 0400 0000 08000000 4B650800 00000000 3000AB00") +
          Hex("01 01 0500 0300 0000 09000000 00001000 00000000") +
          Hex("01 80 0600 0400 0000 0A000000 C2000000 00000000 BEEF0000") +
          Hex("01 01 0600 0300 0000 0B000000 C5040000 00000000") +
          Hex("01 00 0530 0100 0000 00000000"));
  EXPECT_EQ(Text(),
            "[001] [][Cmd-End][ms_ctr:   1234][Success:0x0000]\r\n"
            "[002] [Continue][Cmd-Begin][Inventory][ms_ctr:      5]\r\n"
            "[003] [Non-Continue][Cmd-Begin][Other][ms_ctr:      6]\r\n"
            "[004] [][Cmd-End][ms_ctr:      7][Error:0x0309]\r\n"
            "[005] [CRC OK!][Inventory][ms_ctr:      8][n_rssi:60.0dBm][w_rssi:80.8dBm]"
            "[ant_ctrl:18dB][Tag:30-00-AB]\r\n"
            "[006] [CRC Err][Inventory][ms_ctr:      9][n_rssi:0.0dBm][w_rssi:0.0dBm]"
            "[ant_ctrl:12dB][Tag:]\r\n"
            "INV : EPC CRC Error : 0x00000001\r\n"
            "[007] [OK!][Access][ms_ctr:     10][cmd:Read][err_code:00][data:BE-EF]\r\n"
            "[008] [Err][Access][ms_ctr:     11][cmd:Lock][err_code:04][data:]\r\n"
            "R/W : Error : 0x00000001\r\n"
            "[009] [][Other]\r\n");
}

TEST_F(KwanDebugWindowTest, LogsOperationsAndNoiseButNoPassword) {
  KwSetDebugLevel(KW_DEBUG_COMMANDS);
  // One command has an answer in the script, and it carries the data BE EF. The write, the lock
  // and the kill are expected to fail.
  device_->Always(Hex("01 00 00 F0 10000000"),
                  Hex("01 80 0600 0400 0000 00000000 C2000000 00000000 BEEF0000") + End());
  // The read fills the first two bytes and leaves the third zero, so the write below logs BE EF
  // 00.
  BYTE bytes[3] = {};
  KwReadTagMemory(4, 2, bytes);
  KwWriteTagMemory(6, 3, bytes);
  KwLockTag(0x8020, 0x11223344);
  KwKillTag(0x11223344, 0x55667788);
  KwBeginReadTag();
  KwBeginReadTag();
  InBackground(KwFinishReadTag).Join();
  PumpFor(0);
  KwResetReader();
  // End() is 16 bytes long, so the noise lies at 16 to 18 and the next header at 19. Each of the
  // three offsets is tried as a header and gives one error line: the first has an unknown type,
  // the others a wrong first byte.
  Receive(End() + Hex("01 00 FF") + End());
  EXPECT_EQ(Text(),
            "[ReadTagMemory(Pos:4, Size:2]:OK - BE EF \r\n"
            "[WriteTagMemory(Pos:6, Size:3, Data:BE EF 00 ]:Fail\r\n"
            "[LockTag(Payload:0x00008020)]:Fail\r\n"
            "[KillTag]:Fail\r\n"
            "[BeginReadTag]:OK\r\n"
            "[BeginReadTag]:Fail\r\n"
            "[FinishReadTag]:OK\r\n"
            "[ReaderSoftReset]\r\n"
            "nPacketType Error\r\nHeader Error\r\nHeader Error\r\n"
            "Bad Frame Truncated(PacketIndex : 16, Next Header : 19, ReceiveSize : 19\r\n");
}

TEST_F(KwanDebugWindowTest, TheControlsSwitchAndClearTheLogs) {
  // One call and one packet after a clear: the lines that appear tell which of the two logs is on.
  const auto recorded = [&] {
    Click(kClear);
    KwResetReader();
    Receive(Hex("01 00 0530 0100 0000 00000000"));
    return Text();
  };
  EXPECT_EQ(Text(kClear) + Text(kCom) + Text(kMsg), "ClearComMsg");
  EXPECT_TRUE(IsWindowVisible(Dialog()) && Ticked(kCom) && Ticked(kMsg));
  EXPECT_EQ(recorded(), "[ReaderSoftReset]\r\n[001] [][Other]\r\n");
  // Msg switches the lines of the calls and Com those of the packets, as the texts below show.
  Click(kMsg);
  EXPECT_EQ(recorded(), "[001] [][Other]\r\n");
  KwSetDebugLevel(2);
  EXPECT_TRUE(!Ticked(kCom) && Ticked(kMsg));
  EXPECT_EQ(recorded(), "[ReaderSoftReset]\r\n");
  Click(kCom);
  EXPECT_EQ(recorded(), "[ReaderSoftReset]\r\n[001] [][Other]\r\n");

  KwShowDebugWindow(0);
  EXPECT_FALSE(IsWindowVisible(Dialog()));
  // Both boxes are still ticked here, yet a hidden window logs nothing.
  EXPECT_EQ(recorded(), "");
}

TEST_F(KwanDebugWindowTest, ClosingTheWindowOnlyHidesIt) {
  SendMessageW(Dialog(), WM_CLOSE, 0, 0);
  // IsWindowVisible would also give false for a window that is gone. The tag that still reaches
  // the table shows that the instance works on.
  Receive(Tag("11111111"));
  EXPECT_FALSE(IsWindowVisible(Dialog()));
  EXPECT_EQ(KwGetTagUIDCount(), 1);
}

TEST_F(KwanDebugWindowTest, AFullBoxStartsAgain) {
  for (int i = 0; i < 5001; ++i) device_->Send(Hex("01 00 0530 0000 0000"));
  PumpFor(50);
  EXPECT_THAT(Text(), EndsWith("[5000] [][Other]\r\n[5001] [][Other]\r\n"));
  // The packet log is limited by the number of packets, not by characters: 5001 stay in the box,
  // and the next one empties it and is number 1 again.
  Receive(Hex("01 00 0530 0000 0000"));
  EXPECT_EQ(Text(), "[001] [][Other]\r\n");

  Click(kClear);
  for (int i = 0; i < 250; ++i) KwResetReader();  // Each counts as 20 characters.
  // A line is 17 characters and a line break, 19 in all, so the text is 4750 long while the count
  // stands at 250 * 20 = 5000. The next line is the one that empties the box.
  EXPECT_EQ(Text().size(), 250u * 19);
  KwResetReader();
  KwFinishReadTag();
  EXPECT_EQ(Text(), "[ReaderSoftReset]\r\n[FinishReadTag]:Fail\r\n");
}

}  // namespace
}  // namespace ov410::test
