/*
 * Checks that registry values live in one readable text file which several processes share.
 * Writers run in child processes, so what the test then reads must have come through the file and
 * not from memory. The last test damages the file and expects calls to fail without changing it.
 */
#include <sys/wait.h>

#include "common/registry_key.h"
#include "common/text.h"
#include "tests/support/terminal_test.h"

namespace ov410::test {
namespace {

using RegistryTest = TerminalTest;
using testing::HasSubstr;

constexpr WCHAR kFile[] = u"\\registry.txt";

RegistryKey TestKey() { return RegistryKey::Create(HKEY_CURRENT_USER, u"Outer\\Inner"); }

TEST_F(RegistryTest, TheNextProcessSeesWhatWasWrittenAndAPersonCanReadIt) {
  InChildProcess([] {
    TestKey().SetDword(u"Number", 0xABC);
    TestKey().SetString(u"Text", u"한 \"a\\b\"\n");
    // The number is the size stored, in bytes: 100 is far more than the text needs, while 4 bytes
    // keep just "12" of "1234", without a terminator.
    TestKey().SetString(u"Filled", u"12", 100);
    TestKey().SetString(u"Unterminated", u"1234", 4);
    // The explicit length 3 keeps the zero in the middle. Quoted text could not show it, so the
    // file holds hex bytes, terminator included.
    TestKey().SetString(u"Odd", std::u16string(u"a\0b", 3));
  });
  EXPECT_THAT(std::string(AsText(ReadDeviceFile(kFile))), HasSubstr(R"(
[HKEY_CURRENT_USER\Outer\Inner]
"Filled"="12",100
"Number"=dword:00000abc
"Odd"=hex(1):61,00,00,00,62,00,00,00
"Text"="한 \"a\\b\"\n"
"Unterminated"="12",4
)"));

  const auto key = RegistryKey::Open(HKEY_CURRENT_USER, u"outer\\INNER");
  EXPECT_EQ(key.GetDword(u"number"), 0xABCu);
  EXPECT_EQ(key.GetString(u"Text", 100), u"한 \"a\\b\"\n");
  EXPECT_EQ(key.GetString(u"Unterminated", 4), u"12");
  // The value takes up 100 bytes, so room for 98 is too little although its text is short.
  EXPECT_EQ(key.GetString(u"Filled", 98), std::nullopt);
  EXPECT_TRUE(RegistryKey::Open(HKEY_CURRENT_USER, u"Outer"));
  EXPECT_FALSE(RegistryKey::Open(HKEY_CURRENT_USER, u"Out"));
  EXPECT_EQ(RegistryKey::Open(HKEY_LOCAL_MACHINE, u"Drivers\\Active\\53").GetString(u"Name", 20),
            u"COM8:");
}

TEST_F(RegistryTest, TwoProcessesLoseNoneOfEachOthersValues) {
  constexpr DWORD kValues = 60;
  InChildProcess([] {
    const bool is_second = fork() == 0;
    // The forked process writes the odd numbers and its parent the even ones, both to the same
    // key. Saving a stale copy of the file would drop the other's values.
    for (DWORD i = is_second; i < kValues; i += 2) {
      TestKey().SetDword(ToWide(std::to_string(i)).c_str(), i + 1);
    }
    if (!is_second) wait(nullptr);
  });
  for (DWORD i = 0; i < kValues; ++i) {
    EXPECT_EQ(TestKey().GetDword(ToWide(std::to_string(i)).c_str()), i + 1);
  }
}

TEST_F(RegistryTest, ADamagedFileIsNamedAndLeftAlone) {
  // Opened while the file is still whole, so the failing SetDword must have noticed the damage
  // itself.
  auto key = TestKey();
  const Bytes damaged = Ascii("[HKEY_CURRENT_USER\\Outer\\Inner]\n\"a\"=dword:1\n\"b\"=\"open\n");
  WriteDeviceFile(kFile, damaged);

  testing::internal::CaptureStderr();
  EXPECT_FALSE(key.SetDword(u"c", 1));
  EXPECT_FALSE(TestKey());
  // The message names the third line, where the quote stays open.
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("root/registry.txt:3:"));
  EXPECT_EQ(ReadDeviceFile(kFile), damaged);
}

}  // namespace
}  // namespace ov410::test
