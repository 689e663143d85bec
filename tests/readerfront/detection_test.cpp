/*
 * Tests how rfConnection finds the serial port and the kind of module, and what it restores on the
 * way. The port comes from the active driver entries of the registry and is written to a file; the
 * kind is tried from the remembered flag and then by probing, and the one found is remembered. Fit
 * installs a simulated module and Remember sets the flag, so both must come before connecting.
 */
#include "tests/readerfront/front_test.h"

namespace ov410::test {
namespace {

using Detection = ConnectedTest;

RegistryKey Key(const std::u16string& path) {
  return RegistryKey::Create(HKEY_LOCAL_MACHINE, path.c_str());
}

TEST_F(Detection, TakesThePortOfTheFirstDriverThatHasOne) {
  const std::u16string drivers[] = {u"51", u"53", u"13", u"54"};
  // The names follow the order of drivers, so the second belongs to 53. The system version decides
  // which drivers count, and its letter case matters: with the same names 1.0EN gives port 1 and
  // 1.0en port 2. COMX: has no number and gives 0.
  const struct {
    const WCHAR* system_version;
    const WCHAR* names[4];
    const char* file;
  } cases[] = {
      {u"1.0", {u"COM1:", u"Com2:", u"", u"BTD0:"}, ""},
      {u"1.0EN", {u"COM1:", u"COM2:", u"COM3:", u"COM4:"}, "Port=1\r\n"},
      {u"1.0en", {u"COM1:", u"COM2:", u"COM3:", u"COM4:"}, "Port=2\r\n"},
      {u"1.0EN", {u"", u"COM2:", u"com3:", u"COM4:"}, "Port=3\r\n"},
      {u"1.0", {u"COM1:", u"", u"", u"COM4:"}, "Port=4\r\n"},
      {u"1.0", {u"", u"COMX:", u"", u""}, "Port=0\r\n"},
  };
  for (const auto& [system_version, names, file] : cases) {
    SetBoardVersion(system_version);
    for (std::size_t i = 0; i < std::size(drivers); ++i) {
      Key(u"Drivers\\Active\\" + drivers[i]).SetString(u"Name", names[i]);
    }
    // No module is fitted, so connecting fails, but the port has been written by then.
    EXPECT_EQ(rfConnection(), 0);
    EXPECT_EQ(ReadDeviceFile(u"\\Application\\RFIDcomm.cfg"), Ascii(file));
  }
}

TEST_F(Detection, PassesOverAWrongMemoryAndARadioWithOtherFirmware) {
  Fit('n');
  Fit('m');
  // This firmware makes the front reject the host radio although it answers, and its library must
  // be stopped again before the next kind is tried.
  simulator::PzdrfidRadio().Change([](auto& state) { state.mac_version = {1, 3, 0}; });
  Remember('A');
  const Stopwatch stopwatch;
  EXPECT_EQ(rfConnection(), 1);
  // The time bounds what a wrong flag and a rejected radio cost before the right module is found.
  EXPECT_THAT(stopwatch.Elapsed(), testing::AllOf(testing::Ge(4800u), testing::Lt(5000u)));
  EXPECT_EQ(Key(u"SOFTWARE\\RFID").GetString(u"FLAG", 16), u"m");
  EXPECT_FALSE(simulator::PzdrfidRadio().State().started);
}

// The number is looked for 17 characters from the end, where only a two-digit patch level puts it.
TEST_F(Detection, LeavesAKwanModuleWithTheHostRadiosFirmwareAlone) {
  Fit('m');
  // With this patch level the last 17 characters are "v1.4.10 LIB:1.3.4" and begin at the version;
  // with a single digit they would begin at the blank before it.
  kwan_->SetVersion(1, 4, 10);
  EXPECT_EQ(rfConnection(), 0);
  kwan_->SetVersion(1, 6, 10);
  EXPECT_EQ(rfConnection(), 1);
}

TEST_F(Detection, GivesAReconnectedTildeModuleItsStoredPowerLevel) {
  Fit('N');
  Remember('N');
  Key(u"SOFTWARE\\RFID").SetDword(u"M_POWER", 20);
  EXPECT_EQ(rfConnection(), 1);
  EXPECT_EQ(rfIsPort(), 1);
  EXPECT_THAT(AsText(device_->TakeWritten()), testing::HasSubstr("lp 20"));

  rfDisConnection();
  // A stored 0 counts as no level: nothing is sent to the module, and 255 is stored in its place.
  Key(u"SOFTWARE\\RFID").SetDword(u"M_POWER", 0);
  EXPECT_EQ(rfConnection(), 1);
  EXPECT_THAT(AsText(device_->TakeWritten()), testing::Not(testing::HasSubstr("lp")));
  EXPECT_EQ(Key(u"SOFTWARE\\RFID").GetDword(u"M_POWER"), 255u);
}

class StoredPowerLevel : public ConnectedTest, public testing::WithParamInterface<char> {};
INSTANTIATE_TEST_SUITE_P(ReaderFront, StoredPowerLevel, AllKinds(), KindName);

// Reconnecting puts back the default level of 255 in place of none, except for a legacy reader; and
// for the PZDRFID kind, whose host library keeps its own level, always.
TEST_P(StoredPowerLevel, IsPutBackAsTheKindAsks) {
  const char kind = GetParam();
  Fit(kind);
  Remember(kind);
  // Both values are tried in one run, so each round has to disconnect for the next to connect
  // anew.
  for (const DWORD stored : {20u, 0u}) {
    Key(u"SOFTWARE\\RFID").SetDword(u"M_POWER", stored);
    rfSetProtocol(4);
    EXPECT_EQ(rfConnection(), 1);
    // For the stored 20 and 0 this gives 20 and 0 for kind A, 255 and 255 for kind n, and 20 and
    // 255 for the others.
    const DWORD expected = kind == 'A' ? stored : kind == 'n' || stored == 0 ? 255 : stored;
    EXPECT_EQ(Key(u"SOFTWARE\\RFID").GetDword(u"M_POWER"), expected) << stored;
    rfDisConnection();
  }
}

TEST_F(Detection, TheModuleHasPowerOnlyIfTheFlagIsExactlyOn) {
  // The flag is read from the registry at each call, and no connection is needed for it.
  Key(u"Ident").SetString(u"rfpowerStatus", u"On");
  EXPECT_EQ(rfIsPower(), 0);
  Key(u"Ident").SetString(u"rfpowerStatus", u"ON");
  EXPECT_EQ(rfIsPower(), 1);
}

}  // namespace
}  // namespace ov410::test
