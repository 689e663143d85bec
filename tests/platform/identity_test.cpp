#include "wince/control/identity.h"

#include <ov410/ov410lib.h>

#include <filesystem>

#include "tests/platform/stored_values.h"
#include "tests/support/terminal_test.h"
#include "wince/control/faults.h"
#include "wince/control/process.h"
#include "wince/control/shell.h"

namespace ov410::test {
namespace {

using namespace wince::control;

using IdentityTest = TerminalTest;

constexpr WCHAR kConfig[] = u"ControlPanel\\Config";

void SetSerialNumber(std::string_view text) {
  IdentityRecord record = {0xFF, 0xFF, 0xFF, 0xFF};
  std::ranges::copy(text, record.begin() + 4);
  SetIdentityRecord(record);
}

std::u16string TextFrom(int (*read)(WCHAR*), int expected_result = 1) {
  std::u16string buffer(61, u'?');
  EXPECT_EQ(read(buffer.data()), expected_result);
  EXPECT_EQ(buffer[60], u'?');
  return buffer.c_str();
}

TEST_F(IdentityTest, TheBoardIsAskedOnceAndTheAnswerSurvivesErasing) {
  SetSerialNumber("AB1234567890");
  EXPECT_EQ(TextFrom(OV410_DeviceID_Read), u"0000AB1234567890");
  EXPECT_EQ(StoredText(kConfig, u"unique"), u"0000AB1234567890");
  EXPECT_EQ(OV410_DeviceID_Earse(), 1);
  EXPECT_EQ(TextFrom(OV410_SerialNo_Read), u"AB1234567890");
  EXPECT_EQ(TakeBoardTrace(), "816 818");
}

TEST_F(IdentityTest, AStoredValueOfAnyLengthFitsTheBuffer) {
  StoreText(kConfig, u"unique", u"9999XYZ");
  EXPECT_EQ(TextFrom(OV410_SerialNo_Read), u"XYZ");
  EXPECT_EQ(TextFrom(OV410_DeviceID_Read), u"0000XYZ");
  StoreText(kConfig, u"unique", u"99");
  EXPECT_EQ(TextFrom(OV410_DeviceID_Read), u"0000");
  StoreText(kConfig, u"unique", std::u16string(60, u'x'));
  EXPECT_EQ(TextFrom(OV410_SerialNo_Read), std::u16string(56, u'x'));
  EXPECT_EQ(TextFrom(OV410_DeviceID_Read), Padded(u"0000", 59, u'x'));

  SetSerialNumber(std::string_view("AB\0CD", 5));
  StoreText(kConfig, u"unique", std::u16string(61, u'x'));
  EXPECT_EQ(TextFrom(OV410_SerialNo_Read), u"AB");
  EXPECT_EQ(StoredText(kConfig, u"unique"), Padded(u"0000AB", 16));
}

TEST_F(IdentityTest, AMissingIdentityIsNotCached) {
  MakeFail("KernelIoControl", 2);
  EXPECT_EQ(TextFrom(OV410_SerialNo_Read, 0), u"No Device ID");
  EXPECT_EQ(OV410_DeviceID_Earse(), 0);
  EXPECT_EQ(OV410_DeviceID_Earse(), 1);
  EXPECT_EQ(TextFrom(OV410_DeviceID_Read, 0), u"No Device ID");
  EXPECT_EQ(StoredText(kConfig, u"unique"), u"");
  EXPECT_EQ(OV410_SerialNo_Read(nullptr), 0);
}

TEST_F(IdentityTest, TheRegistryIsSavedByItsToolAndDeletedAsAFile) {
  EXPECT_EQ(OV410_Registry_Save(), 1);
  EXPECT_THAT(TakeShellRequests(),
              testing::ElementsAre(ShellRequest{u"", u"\\Windows\\Hivesafe.exe", u"", 1}));

  WriteDeviceFile(u"\\Flash Disk\\registry.dat", Ascii("hive"));
  EXPECT_EQ(OV410_Registry_Delete(), 1);
  EXPECT_FALSE(exists(HostPathOf(u"\\Flash Disk\\registry.dat")));
  EXPECT_EQ(OV410_Registry_Delete(), 1);
}

}  // namespace
}  // namespace ov410::test
