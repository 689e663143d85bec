/*
 * Loads OVKSUHF.dll at run time, starts an inventory through its exports and then powers off,
 * frees the library or ends the process in the middle of it. The counts of threads and handles and
 * the loaded state show what remains.
 */
#include <ov410/ovksuhf.h>

#include "common/loaded_library.h"
#include "simulator/host_radio/host_radio.h"
#include "tests/support/terminal_test.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using RadioUnloadTest = TerminalTest;
using namespace wince::control;

// Leaves the worker waiting for its first tag to be fetched.
void StartReading(const LoadedLibrary& library) {
  // The library has to be freshly loaded: state left from an earlier round would fail here.
  ASSERT_EQ(OV410_FIND_EXPORT(library, OVKSUHF_IsOpen)(), 0);
  ASSERT_EQ(OV410_FIND_EXPORT(library, OVKSUHF_PowerON)(), 1);
  ASSERT_EQ(OV410_FIND_EXPORT(library, OVKSUHF_Open)(), 1);
  OV410_FIND_EXPORT(library, OVKSUHF_ReadEPC_Continuous)();
  Sleep(100);
  ASSERT_EQ(RunningThreadCount(), 1u);
}

TEST_F(RadioUnloadTest, PoweringOffInTheMiddleOfAnInventoryAndUnloadingLeavesNothingBehind) {
  // Counted once before the loop, so a single handle lost in any round fails that round.
  const std::size_t handles = OpenHandleCount();
  for (int i = 0; i < 100; ++i) {
    LoadedLibrary library(u"OVKSUHF.dll");
    StartReading(library);
    // This ends the worker, and has to come before the freeing: a running worker keeps the library
    // loaded.
    OV410_FIND_EXPORT(library, OVKSUHF_PowerOFF)();
    library.Free();
    ASSERT_FALSE(IsLibraryLoaded(u"OVKSUHF.dll"));
    ASSERT_FALSE(simulator::UhfrfidRadio().State().started);
    ASSERT_EQ(RunningThreadCount(), 0u);
    ASSERT_EQ(OpenHandleCount(), handles);
  }
}

// The worker holds the library, which stays, whole, until the process exits.
TEST_F(RadioUnloadTest, FreedInTheMiddleOfAnInventoryItStaysWithItsWorker) {
  // The thread and the library left behind would upset the counts of later tests in the same
  // process.
  InChildProcess([] {
    LoadedLibrary library(u"OVKSUHF.dll");
    StartReading(library);
    EXPECT_TRUE(library.Free());
    Sleep(100);
    EXPECT_TRUE(IsLibraryLoaded(u"OVKSUHF.dll"));
    EXPECT_TRUE(simulator::UhfrfidRadio().State().started);
    EXPECT_EQ(RunningThreadCount(), 1u);
  });
}

TEST_F(RadioUnloadTest, AProcessCanExitInTheMiddleOfAnInventory) {
  InChildProcess([] {
    ASSERT_TRUE(LoadLibraryW(u"OVKSUHF.dll"));  // Never freed.
    StartReading(LoadedLibrary(u"OVKSUHF.dll"));
  });
}

}  // namespace
}  // namespace ov410::test
