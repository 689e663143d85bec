#include <ov410/ov410lib.h>
#include <ov410/ovutil.h>

#include "common/event.h"
#include "tests/support/terminal_test.h"
#include "wince/control/bluetooth.h"
#include "wince/control/faults.h"
#include "wince/control/output.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using namespace wince::control;
using testing::ElementsAre;
using testing::IsEmpty;

using RadiosTest = TerminalTest;

constexpr WCHAR kStateFile[] = u"\\Flash Disk\\OV410Setup.txt";

// A file with one record for each of these characters.
Bytes StateFile(std::string_view states) {
  Bytes bytes = Hex("FF FE");
  for (const char state : states) {
    bytes = bytes + Ascii({&state, 1}) + Hex("00");
    for (int blank = 0; blank < 19; ++blank) bytes = bytes + Hex("20 00");
    bytes = bytes + Hex("0D 00 0A 00");
  }
  return bytes;
}

Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

TEST_F(RadiosTest, BothLibrariesKeepOneStateFile) {
  EXPECT_EQ(OV_WLAN_OnOff(1), 1);
  EXPECT_EQ(ReadDeviceFile(kStateFile).size(), 442u);
  EXPECT_EQ(ReadDeviceFile(kStateFile), StateFile("0100000000"));
  EXPECT_EQ(OV410_Bluetooth_OnOff(1), 1);
  EXPECT_EQ(ReadDeviceFile(kStateFile), StateFile("11000000000000000000"));
  EXPECT_EQ(OV410_WLAN_OnOff(2), 1);
  EXPECT_EQ(ReadDeviceFile(kStateFile), StateFile("10000000000000000000"));

  WriteDeviceFile(kStateFile, StateFile("10x0000001100000000y") + Ascii("tail"));
  OV_WLAN_OnOff(1);
  OV410_Bluetooth_OnOff(0);
  EXPECT_EQ(ReadDeviceFile(kStateFile), StateFile("01x0000001100000000y") + Ascii("tail"));

  MakeFail("CreateFileW");
  EXPECT_EQ(OV410_WLAN_OnOff(0), 0);
}

TEST_F(RadiosTest, TwoLibrariesSwitchingAtOnceLoseNoState) {
  constexpr int kSwitches = 200;
  const InBackground bluetooth([] {
    for (int i = 0; i < kSwitches; ++i) OV410_Bluetooth_OnOff(i % 2);
  });
  int lost = 0;
  for (int i = 0; i < kSwitches; ++i) {
    const int on = i % 2;
    OV_WLAN_OnOff(on);
    const Bytes file = ReadDeviceFile(kStateFile);
    constexpr std::size_t kWlanState = 2 + 44;  // After the mark and the Bluetooth record.
    if (file.size() <= kWlanState || file[kWlanState] != '0' + on) ++lost;
  }
  EXPECT_EQ(lost, 0);
}

TEST_F(RadiosTest, MissingAndDamagedRecordsBecomeZeros) {
  const std::pair<Bytes, const char*> cases[] = {{{}, "1000000000"},
                                                 {Hex("FF"), "1000000000"},
                                                 {Cut(StateFile("011"), 101), "1100000000"},
                                                 {Cut(StateFile("011"), 131), "1110000000"},
                                                 {Bytes(500, 'z'), "1000000000"}};
  for (const auto& [stored, first_states] : cases) {
    WriteDeviceFile(kStateFile, stored);
    OV410_Bluetooth_OnOff(1);
    EXPECT_EQ(ReadDeviceFile(kStateFile), StateFile(first_states + std::string(10, '0')))
        << stored.size() << " bytes";
  }
}

TEST_F(RadiosTest, WithoutItsDriverBluetoothIsOnlyPowered) {
  EXPECT_EQ(OV410_Bluetooth_Open_Check(), 1);
  OV410_Bluetooth_OnOff(1);
  EXPECT_EQ(OV410_Bluetooth_Level(), 1);
  OV410_Bluetooth_OnOff(2);
  EXPECT_EQ(ReadDeviceFile(kStateFile), StateFile("10000000000000000000"));
  EXPECT_THAT(TakeMessageBoxes(), IsEmpty());

  EXPECT_EQ(OV410_Bluetooth_Initialization(), 1);
  EXPECT_EQ(TakeBoardTrace(), "811:1 811:2 811:0 811:1");
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(ShownBox{u"Sam Fail", u""}));
  EXPECT_THAT(TakeBluetoothRequests(), IsEmpty());
}

TEST_F(RadiosTest, TheBluetoothDriverIsStartedInTwoSteps) {
  const BluetoothRequest card{0x01040008, Hex("63 00 61 00 72 00 64 00 00 00")};
  const BluetoothRequest start{0x0104000C, {}};
  const std::size_t handles = OpenHandleCount();
  for (const WCHAR* version : {u"OA1", u"oe"}) {
    SetBoardVersion(version);
    EXPECT_EQ(OV410_Bluetooth_Open_Check(), 0);
    EXPECT_EQ(OV410_Bluetooth_OnOff(1), 1);
    EXPECT_EQ(ReadDeviceFile(kStateFile), StateFile("10000000000000000000"));
    OV410_Bluetooth_OnOff(0);
    EXPECT_EQ(TakeBoardTrace(), "811:1 811:0");
    EXPECT_THAT(TakeBluetoothRequests(), ElementsAre(card, start));
  }

  MakeFail("CreateFileW", 1, /*after=*/1);
  EXPECT_EQ(OV410_Bluetooth_Initialization(), 1);
  MakeFail("CreateFileW", 1, /*after=*/2);
  EXPECT_EQ(OV410_Bluetooth_Initialization(), 1);
  EXPECT_THAT(TakeBluetoothRequests(), ElementsAre(start, card));
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(ShownBox{u"Fail1", u""}, ShownBox{u"Fail2", u""}));
  EXPECT_EQ(OpenHandleCount(), handles);
}

TEST_F(RadiosTest, WlanIsSwitchedAsTheBoardAndItsCardRequire) {
  const Event inserted(Event::kAutoReset, u"CFCDDetectInterrupt");
  const Event removed(Event::kAutoReset, u"CFCDRemoveInterrupt");
  const struct {
    const WCHAR* board;
    DWORD card;
    int on;
    const char* trace;
    int level;
  } cases[] = {{u"OA", 0, 1, "80F:1 807:2 80F:2", 1}, {u"OG", 0, 1, "80F:1", 0},
               {u"OA", 0, 2, "80F:0 807:0 80F:2", 0}, {u"OA", 1, 1, "807:2 80F:2", 0},
               {u"OA", 7, 0, "807:0 80F:2", 0},       {u"OK", 1, 1, "", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    SetBoardVersion(c.board);
    SetModuleValue(u"Version", c.card);
    OV410_WLAN_OnOff(c.on);
    EXPECT_EQ(OV410_WLAN_Level(), c.level);
    EXPECT_EQ(TakeBoardTrace(), c.trace);
    EXPECT_EQ(inserted.Wait(0), c.card && c.on == 1);
    EXPECT_EQ(removed.Wait(0), c.card && c.on != 1);
  }
}

}  // namespace
}  // namespace ov410::test
