/*
 * Loads the module's DLL, resolves its exports and takes it away again at awkward moments: in the
 * middle of a reading, from another thread, by process exit and after a failed start. BeginReading
 * brings a freshly loaded library to a running inventory, and PumpFor gives messages time to be
 * handled. The checks look at what is left afterwards, such as the module itself, windows, handles
 * and the socket layer.
 */
#include <ov410/kwan210lib.h>
#include <winsock.h>

#include <cstdlib>

#include "common/loaded_library.h"
#include "simulator/kwan_module.h"
#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"
#include "wince/control/faults.h"
#include "wince/control/output.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using wince::control::IsLibraryLoaded;

using KwanLoadingTest = TerminalTest;

constexpr WCHAR kName[] = u"KWAN210LIB.dll";

// The ASSERT macros return from this helper alone, so after a failure here the calling test still
// runs on.
void BeginReading(const LoadedLibrary& library) {
  ASSERT_TRUE(library);
  ASSERT_EQ(OV410_FIND_EXPORT(library, KwInstanceOpen)(), 1);
  ASSERT_EQ(OV410_FIND_EXPORT(library, KwConnect)(u"COM8:"), 1);
  ASSERT_EQ(OV410_FIND_EXPORT(library, KwBeginReadTag)(), 1);
}

TEST_F(KwanLoadingTest, ItServesAsNorbelRfidFromTheApplicationsDirectory) {
  simulator::KwanModule::AttachTo(8);
  InstallBesideApplication("NORBELRFID");
  const LoadedLibrary library(u"\\Application\\NORBELRFID.dll");
  BeginReading(library);
  PumpFor(50);
  EXPECT_EQ(OV410_FIND_EXPORT(library, KwGetTagUIDCount)(), 3);
}

TEST_F(KwanLoadingTest, UnloadingInTheMiddleOfAReadingLeavesNothingBehind) {
  simulator::KwanModule::AttachTo(8);
  // Counted before the first load, so that one handle lost in each round would show as 100 too
  // many at the end.
  const std::size_t handles = wince::control::OpenHandleCount();
  for (int i = 0; i < 100; ++i) {
    LoadedLibrary library(kName);
    BeginReading(library);
    PumpFor(i % 40);
    library.Free();
    ASSERT_FALSE(IsLibraryLoaded(kName));
    ASSERT_EQ(FindWindowW(nullptr, nullptr), nullptr);
    // A timer or message that outlived the library would now call into code that is gone.
    PumpFor(30);
  }
  EXPECT_EQ(wince::control::OpenHandleCount(), handles);
  // This fails only if no WSAStartup is still open, so the library must have balanced its own.
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
}

TEST_F(KwanLoadingTest, AnotherThreadMayUnloadItWhileTheWindowsThreadIsBusy) {
  simulator::KwanModule::AttachTo(8);
  LoadedLibrary library(kName);
  BeginReading(library);
  InBackground([&] { library.Free(); }).Join();
  EXPECT_FALSE(IsLibraryLoaded(kName));
  PumpFor(30);
  EXPECT_EQ(FindWindowW(nullptr, nullptr), nullptr);
}

TEST_F(KwanLoadingTest, TheProcessMayExitFromTheCallback) {
  InChildProcess([] {
    simulator::KwanModule::AttachTo(8);
    const LoadedLibrary library(kName);
    BeginReading(library);
    // std::exit does not unwind the stack, so the destructor of library does not run and the
    // process ends while the DLL is still inside its callback.
    const InventoryCallback leave = [](int, BYTE*, void*) -> int { std::exit(EXIT_SUCCESS); };
    OV410_FIND_EXPORT(library, KwSetCallbackFunction)(leave, nullptr);
    PumpFor(100);
    FAIL() << "No tag came.";
  });
}

TEST_F(KwanLoadingTest, ItDoesNotLoadWithoutTheSocketLayer) {
  wince::control::MakeFail("WSAStartup");
  EXPECT_EQ(LoadLibraryW(kName), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_DLL_INIT_FAILED});
  EXPECT_FALSE(IsLibraryLoaded(kName));
  EXPECT_EQ(wince::control::TakeMessageBoxes().size(), 1u);
  EXPECT_TRUE(LoadedLibrary(kName));
}

}  // namespace
}  // namespace ov410::test
