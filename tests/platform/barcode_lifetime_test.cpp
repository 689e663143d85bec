// Unloading the library, and leaving the process, in the middle of a scan.

#include "common/loaded_library.h"
#include "simulator/imager.h"
#include "tests/platform/barcode_fixture.h"

namespace ov410::test {
namespace {

// Each leaves an engine open, and a thread waiting for the rest of a barcode.

void StartSerialScan(const LoadedLibrary& library) {
  const auto engine = simulator::ScriptedDevice::AttachTo(1);
  ASSERT_EQ(OV410_FIND_EXPORT(library, OV410_1D_TC_Open)(), 1);
  ASSERT_EQ(OV410_FIND_EXPORT(library, OV410_1D_TC_ScanStart)(), 1);
  engine->Send(Hex("09 F3 00 00"));
}

void StartSsiScan(const LoadedLibrary& library) {
  SetModuleValue(u"1", 3);
  StartSerialScan(library);
}

void StartFramedScan(const LoadedLibrary& library) {
  const auto engine = simulator::ScriptedDevice::AttachTo(1);
  ASSERT_EQ(OV410_FIND_EXPORT(library, Scanner_PortOpen_NewScan)(nullptr), 1);
  OV410_FIND_EXPORT(library, Scanner_TX_NewScan)(2);
  ASSERT_EQ(engine->TakeWritten(), Hex("02 12 40 70 40 68 10 43 92 03")) << "The state is fresh.";
  engine->Send(Hex("02 20 60"));
}

void StartImagerScan(const LoadedLibrary& library) {
  ASSERT_EQ(OV410_FIND_EXPORT(library, OV410_2D_Open)(), 1);
  ASSERT_EQ(OV410_FIND_EXPORT(library, OV410_2D_ScanStart)(), 1);
}

void CloseSerialEngine(const LoadedLibrary& library) {
  OV410_FIND_EXPORT(library, OV410_1D_TC_Close)();
}

void CloseFramedEngine(const LoadedLibrary& library) {
  OV410_FIND_EXPORT(library, Scanner_PortClose_NewScan)();
}

void CloseImager(const LoadedLibrary& library) { OV410_FIND_EXPORT(library, OV410_2D_Close)(); }

struct Engine {
  const char* name;
  void (*start_scan)(const LoadedLibrary&);
  void (*close)(const LoadedLibrary&);
};

class BarcodeLifetimeTest : public TerminalTest, public testing::WithParamInterface<Engine> {};

TEST_P(BarcodeLifetimeTest, ClosesAndUnloadsAHundredTimes) {
  simulator::TheImager();  // It has a handle of its own, and stays.
  const std::size_t handles = OpenHandleCount();
  for (int i = 0; i < 100; ++i) {
    LoadedLibrary library(u"OV410Lib.dll");
    ASSERT_TRUE(library);
    ASSERT_EQ(RunningThreadCount(), 0u);
    ASSERT_NO_FATAL_FAILURE(GetParam().start_scan(library));
    ASSERT_EQ(RunningThreadCount(), 1u);
    GetParam().close(library);
    library.Free();
    ASSERT_FALSE(IsLibraryLoaded(u"OV410Lib.dll") || IsLibraryLoaded(u"hhpImgrSdk.dll"));
    ASSERT_EQ(RunningThreadCount(), 0u);
    ASSERT_EQ(OpenHandleCount(), handles);
  }
}

// An open engine holds the library, which stays, whole, until the process exits.
TEST_P(BarcodeLifetimeTest, FreedInTheMiddleOfAScanItStaysUntilTheProcessExits) {
  InChildProcess([] {
    LoadedLibrary library(u"OV410Lib.dll");
    GetParam().start_scan(library);
    EXPECT_TRUE(library.Free());
    Sleep(0);
    EXPECT_TRUE(IsLibraryLoaded(u"OV410Lib.dll"));
  });
}

INSTANTIATE_TEST_SUITE_P(Engines, BarcodeLifetimeTest,
                         testing::Values(Engine{"Serial", StartSerialScan, CloseSerialEngine},
                                         Engine{"Ssi", StartSsiScan, CloseSerialEngine},
                                         Engine{"Framed", StartFramedScan, CloseFramedEngine},
                                         Engine{"Imager", StartImagerScan, CloseImager}),
                         [](const auto& engine) { return engine.param.name; });

using ImagerLifetimeTest = TerminalTest;

// The SDK may call back while it is connected, so the library stays until it is disconnected. The
// SDK stays loaded after that, and a barcode that it then reads must not reach the library.
TEST_F(ImagerLifetimeTest, TheLibraryStaysWhileTheSdkMayCallIt) {
  const LoadedLibrary sdk(u"hhpImgrSdk.dll");
  TestWindow window;
  LoadedLibrary library(u"OV410Lib.dll");
  OV410_FIND_EXPORT(library, OV410_2D_HWND)(window.handle());
  StartImagerScan(library);
  EXPECT_TRUE(library.Free());
  EXPECT_TRUE(IsLibraryLoaded(u"OV410Lib.dll"));
  simulator::TheImager().Present(u"1", u's');
  EXPECT_THAT(window.TakeMessages(), testing::SizeIs(1));
  EXPECT_EQ(RunningThreadCount(), 0u);

  LoadedLibrary again(u"OV410Lib.dll");
  OV410_FIND_EXPORT(again, OV410_2D_Close)();
  again.Free();
  EXPECT_FALSE(IsLibraryLoaded(u"OV410Lib.dll"));
  simulator::TheImager().Present(u"2", u's');
  EXPECT_THAT(window.TakeMessages(), testing::IsEmpty());
  EXPECT_EQ(RunningThreadCount(), 0u);
}

}  // namespace
}  // namespace ov410::test
