// OV_UHF loaded at run time, freed while its back end reads on, and loaded again: the new front
// reaches the back end that the old one left.

#include <ov410/ov410uhf.h>
#include <ov410/ov_uhf.h>

#include <optional>

#include "common/loaded_library.h"
#include "simulator/host_radio/host_radio.h"
#include "tests/uhfserial/scripted_module.h"
#include "wince/control/process.h"
#include "wince/control/serial_device.h"

namespace ov410::test {
namespace {

using namespace wince::control;

constexpr WCHAR kFront[] = u"OV_UHF.dll";
constexpr WCHAR kSerial[] = u"OV410UHF.dll";
constexpr WCHAR kRadio[] = u"OVKSUHF.dll";

// The name given must be that of a LoadedLibrary variable called front in the scope where the
// macro is used, which is why VersionThrough gives its parameter that name.
#define FRONT(name) OV410_FIND_EXPORT(front, name)

class ReloadTest : public TerminalTest {
 protected:
  // Powers on through a front of its own, starts a continuous read and frees that front.
  void LeaveReading() {
    LoadedLibrary front(kFront);
    ASSERT_NE(FRONT(OV_UHF_PowerON)(), 0);
    ASSERT_EQ(FRONT(OV_UHF_HWND)(window_.handle()), 1);
    ASSERT_EQ(FRONT(OV_UHF_Open)(), 1);
    ASSERT_EQ(FRONT(OV_UHF_ReadEPC_Continuous)(), 1);
    Sleep(100);
    // OV_UHF_PowerOFF is left out on purpose: the front goes while the back end is still open and
    // reading, and that is the state which the tests start from. An ASSERT that fails in here ends
    // this function and not the test that called it.
    front.Free();
    ASSERT_FALSE(IsLibraryLoaded(kFront));
    ASSERT_EQ(RunningThreadCount(), 1u) << "the back end reads on";
  }

  static std::u16string VersionThrough(const LoadedLibrary& front) {
    return TextOf(FRONT(OV_UHF_GetLibVersion));
  }

  // Looks at the back end alone, as the callers still have their front loaded: neither library, no
  // open port and no thread may remain.
  static void ExpectNothingLeft() {
    EXPECT_FALSE(IsLibraryLoaded(kSerial));
    EXPECT_FALSE(IsLibraryLoaded(kRadio));
    EXPECT_FALSE(SettingsOfPort(9));
    EXPECT_EQ(RunningThreadCount(), 0u);
  }

  TestWindow window_;
};

TEST_F(ReloadTest, PowerOffReachesTheSerialModuleThatAnEarlierFrontLeftReading) {
  // With a module attached, the front settles on the serial library. The radio test attaches none
  // and gets the radio library instead.
  AttachModule()->Always(kReadContinuously, kFirstTag + Hex("7E 0E A0"));
  LeaveReading();
  ASSERT_TRUE(IsLibraryLoaded(kSerial));
  ASSERT_TRUE(SettingsOfPort(9));

  LoadedLibrary front(kFront);
  // Drops what the board has recorded so far, so that the next trace holds the power-off alone.
  TakeBoardTrace();
  EXPECT_EQ(FRONT(OV_UHF_PowerOFF)(), 1);
  EXPECT_EQ(TakeBoardTrace(), "20 23");
  ExpectNothingLeft();
  EXPECT_EQ(FRONT(OV_UHF_PowerOFF)(), 0);
}

TEST_F(ReloadTest, PowerOnTakesUpTheSerialModuleThatAnEarlierFrontLeftReading) {
  AttachModule()->Always(kReadContinuously, kFirstTag + Hex("7E 0E A0"));
  LeaveReading();

  LoadedLibrary front(kFront);
  EXPECT_NE(FRONT(OV_UHF_PowerON)(), 0);
  EXPECT_EQ(VersionThrough(front), u"0852");
  // The radio library stays out, so the new front has found the serial one in use and not begun a
  // search of its own.
  EXPECT_FALSE(IsLibraryLoaded(kRadio));
  EXPECT_EQ(FRONT(OV_UHF_Open)(), 1);
  EXPECT_EQ(FRONT(OV_UHF_PowerOFF)(), 1);
  ExpectNothingLeft();
}

TEST_F(ReloadTest, PowerOffReachesTheRadioThatAnEarlierFrontLeftReading) {
  LeaveReading();
  ASSERT_TRUE(IsLibraryLoaded(kRadio));

  LoadedLibrary front(kFront);
  EXPECT_EQ(FRONT(OV_UHF_PowerOFF)(), 1);
  ExpectNothingLeft();
  EXPECT_FALSE(simulator::UhfrfidRadio().State().started);
}

TEST_F(ReloadTest, WithNothingLeftOpenAFrontLoadedAgainStartsAfresh) {
  AttachModule();
  // Nothing left, then the serial library loaded by the application itself but closed.
  for (const bool application_holds_serial : {false, true}) {
    // Declared before front and so destroyed after it: the application's hold on the library
    // outlasts the front in each pass.
    std::optional<LoadedLibrary> serial;
    if (application_holds_serial) serial.emplace(kSerial);
    LoadedLibrary front(kFront);
    TakeBoardTrace();
    EXPECT_EQ(FRONT(OV_UHF_PowerOFF)(), 0);
    EXPECT_EQ(FRONT(OV_UHF_Open)(), 0);
    EXPECT_EQ(TakeBoardTrace(), "");
    EXPECT_EQ(IsLibraryLoaded(kSerial), application_holds_serial);
    EXPECT_FALSE(IsLibraryLoaded(kRadio));

    EXPECT_NE(FRONT(OV_UHF_PowerON)(), 0);
    EXPECT_EQ(VersionThrough(front), u"0852");
    EXPECT_EQ(FRONT(OV_UHF_PowerOFF)(), 1);
    // Power-off gives up the front's own hold and no more. In the second pass the library
    // therefore stays loaded, in the first it goes.
    EXPECT_EQ(IsLibraryLoaded(kSerial), application_holds_serial);
  }
}

}  // namespace
}  // namespace ov410::test
