/*
 * Exercises the registry settings, sounds and volume of the OV410 library through its exported
 * functions. Results are checked where they end up, not only by return value: registry values are
 * read back through the helpers of stored_values.h, and sounds, volume and debug text come from
 * the simulator's records. The Take calls empty those records, so each expectation covers what
 * happened since the previous one.
 */
#include <mmsystem.h>
#include <ov410/ov410lib.h>

#include "tests/platform/stored_values.h"
#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"
#include "wince/control/faults.h"
#include "wince/control/output.h"
#include "wince/control/sound.h"

namespace ov410::test {
namespace {

using namespace wince::control;
using testing::ElementsAre;

using SettingsTest = TerminalTest;

// The plain OV410 registry calls use this key, and those ending in 1DT use the next one.
constexpr WCHAR k2DKey[] = u"ControlPanel\\2DScanner";
constexpr WCHAR k1DKey[] = u"ControlPanel\\1DTScanner";
constexpr DWORD kWithoutWaitOrDefault = SND_FILENAME | SND_ASYNC | SND_NODEFAULT;

TEST_F(SettingsTest, EachOsKeyHasItsOwnValue) {
  // Entry i belongs to OS key i + 1 and pairs the call that stores a window with the call that
  // clears it.
  const std::pair<LONG (*)(HWND), LONG (*)()> keys[] = {
      {OV410_OSKey1_HWND, OV410_OSKey1_HWND_Close}, {OV410_OSKey2_HWND, OV410_OSKey2_HWND_Close},
      {OV410_OSKey3_HWND, OV410_OSKey3_HWND_Close}, {OV410_OSKey4_HWND, OV410_OSKey4_HWND_Close},
      {OV410_OSKey5_HWND, OV410_OSKey5_HWND_Close}, {OV410_OSKey6_HWND, OV410_OSKey6_HWND_Close},
      {OV410_OSKey7_HWND, OV410_OSKey7_HWND_Close}};
  const TestWindow windows[7];
  // All seven are stored before any is checked, so that a call writing to a neighbour's value, or
  // a close clearing a later key, shows up below.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(keys[i].first(windows[i].handle()), 0);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(WindowOfOsKey(i + 1), windows[i].handle());
    EXPECT_EQ(keys[i].second(), 0);
    EXPECT_EQ(WindowOfOsKey(i + 1), nullptr);
  }
}

TEST_F(SettingsTest, AnyOsKeyCallFreesTheKeysOfDestroyedWindows) {
  const TestWindow living;
  OV410_OSKey2_HWND(living.handle());
  {
    const TestWindow doomed;
    OV410_OSKey1_HWND(doomed.handle());
    // Key 9 has no export of its own, so its value is written by name.
    OV410_KeyValue_Modify(u"Emul9", reinterpret_cast<UINT_PTR>(doomed.handle()));
    EXPECT_EQ(OV410_PocketBuilder(1, 0x500), 0);
    // Proves that the value was there, so that the null read further down can only mean it was
    // cleared.
    ASSERT_EQ(WindowOfOsKey(9), doomed.handle());
  }
  // Key 5 was never set, yet closing it sweeps the others: keys 1 and 9 lose the window that went
  // with the block, and key 2 keeps its living one.
  OV410_OSKey5_HWND_Close();
  EXPECT_EQ(WindowOfOsKey(1), nullptr);
  EXPECT_EQ(WindowOfOsKey(2), living.handle());
  EXPECT_EQ(WindowOfOsKey(9), nullptr);
  // The sweep must leave values that are no window handles alone, although 0x500 names no living
  // window either.
  EXPECT_EQ(StoredKeyValue(u"PBEnable"), 1u);
  EXPECT_EQ(StoredKeyValue(u"PBMessageID"), 0x500u);
}

TEST_F(SettingsTest, EachScannerHasItsOwnKey) {
  EXPECT_EQ(OV410_GetDWORDRegistry(u"Terminator"), 0u);
  EXPECT_EQ(OV410_SetDWORDRegistry(u"Terminator", 2), 0);
  EXPECT_EQ(OV410_SetDWORDRegistry1DT(u"Terminator", 0xFFFFFFFF), 0);
  // Read after the 1DT write, so a shared key would give 0xFFFFFFFF here instead of 2.
  EXPECT_EQ(RegistryKey::Open(HKEY_CURRENT_USER, k2DKey).GetDword(u"Terminator"), 2u);
  EXPECT_EQ(OV410_GetDWORDRegistry(u"Terminator"), 2u);
  EXPECT_EQ(OV410_GetDWORDRegistry1DT(u"Terminator"), 0xFFFFFFFFu);

  // The text ends at its first zero: two characters are stored, filled up with zeros to 50, and
  // nothing of what follows the zero reaches the registry.
  EXPECT_EQ(OV410_SetTCHARRegistry(u"Prefix", u"ab\0secret"), 0);
  EXPECT_EQ(OV410_SetTCHARRegistry1DT(u"Prefix", std::u16string(80, u'x').c_str()), 0);
  EXPECT_EQ(StoredText(k2DKey, u"Prefix"), Padded(u"ab", 50));
  // A longer text is cut to 50 characters and stored without a terminator, so the reading call has
  // to add one.
  EXPECT_EQ(StoredText(k1DKey, u"Prefix"), std::u16string(50, u'x'));
  WCHAR text[130];
  EXPECT_EQ(OV410_GetTCHARRegistry1DT(u"Prefix", text), 0);
  EXPECT_EQ(text, std::u16string(50, u'x'));
}

TEST_F(SettingsTest, ATextIsBoundedAndTerminatedWhateverIsStored) {
  // 129 characters and a terminator just fill the 130 that a reading may write; 130 and 5000 are
  // cut to 129.
  for (const std::size_t length : {0, 3, 129, 130, 5000}) {
    StoreText(k2DKey, u"Prefix", std::u16string(length, u'x'));
    // One character more than may be written; the last stays a question mark unless the call runs
    // over.
    std::u16string buffer(131, u'?');
    EXPECT_EQ(OV410_GetTCHARRegistry(u"Prefix", buffer.data()), 0);
    EXPECT_EQ(buffer.c_str(), std::u16string(std::min<std::size_t>(length, 129), u'x'));
    EXPECT_EQ(buffer[130], u'?');
  }

  WCHAR fallback[130] = u"kept";
  // Neither call touches the buffer when the value is missing, but the plain one returns 0 all the
  // same and only the 1DT one reports it.
  EXPECT_EQ(OV410_GetTCHARRegistry(u"Missing", fallback), 0);
  EXPECT_NE(OV410_GetTCHARRegistry1DT(u"Missing", fallback), 0);
  EXPECT_EQ(fallback, std::u16string(u"kept"));
}

TEST_F(SettingsTest, WhatWasNotWrittenIsNoSuccess) {
  EXPECT_NE(OV410_KeyValue_Modify(nullptr, 1), 0);
  EXPECT_NE(OV410_SetTCHARRegistry(u"Prefix", nullptr), 0);
  EXPECT_NE(OV410_GetTCHARRegistry(u"Prefix", nullptr), 0);
  MakeFail("RegSetValueExW");
  EXPECT_NE(OV410_PocketBuilder(1, 2), 0);
}

TEST_F(SettingsTest, ASoundIsPlayedIfItsFileExists) {
  // The name holds a character outside ASCII and a %s, so it must reach the player and the trace
  // unchanged and never serve as a format.
  WriteDeviceFile(u"\\삑%s.wav", Ascii("RIFF"));
  OV410_PlaySuccessSound(u"\\삑%s.wav");
  OV410_PlayFailSound(u"\\삑%s.wav");
  OV410_PlayFailSound(u"\\none.wav");
  OV410_PlaySuccessSound(nullptr);

  const PlayedSound played{u"\\삑%s.wav", kWithoutWaitOrDefault};
  const PlayedSound stopped{u"", kWithoutWaitOrDefault};
  // Four calls make four trace lines but three sounds: the missing file is only traced.
  EXPECT_THAT(TakeSounds(), ElementsAre(played, played, stopped));
  EXPECT_THAT(TakeDebugOutput(),
              ElementsAre(u"\t\t[ mdovautil ]\tdovautil_PlaySuccessSound(\\삑%s.wav)\t\n",
                          u"\t\t[ mdovautil ]\tdovautil_PlayFailSound(\\삑%s.wav)\t\n",
                          u"\t\t[ mdovautil ]\tno have \\none.wav\t\n",
                          u"\t\t[ mdovautil ]\tdovautil_PlaySuccessSound()\t\n"));
}

TEST_F(SettingsTest, TheVolumeIsSetOnBothChannelsAndHeard) {
  // A level is a multiple of 0x2AAA, a sixth of 0xFFFF, repeated in the high and low word for the
  // two channels: level 2 gives 0x5554 twice. Levels below the range give silence and those above
  // it 0xFFFF.
  const std::pair<int, DWORD> levels[] = {{-3, 0},         {1, 0x2AAA2AAA}, {2, 0x55545554},
                                          {3, 0x7FFE7FFE}, {4, 0xAAA8AAA8}, {5, 0xD552D552},
                                          {9, 0xFFFFFFFF}};
  for (const auto& [level, volume] : levels) {
    EXPECT_EQ(OV410SetVolume(level), 1);
    EXPECT_EQ(Volume(), volume);
    EXPECT_THAT(TakeSounds(),
                ElementsAre(PlayedSound{u"\\Windows\\default.wav", kWithoutWaitOrDefault}));
  }
  // The result covers the audible sample too, not just the volume.
  MakeFail("PlaySoundW");
  EXPECT_EQ(OV410SetVolume(1), 0);
}

}  // namespace
}  // namespace ov410::test
