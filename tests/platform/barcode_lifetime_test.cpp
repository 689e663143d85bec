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

struct Engine {
  const char* name;
  void (*start_scan)(const LoadedLibrary&);
};

class BarcodeLifetimeTest : public TerminalTest, public testing::WithParamInterface<Engine> {};

TEST_P(BarcodeLifetimeTest, UnloadsAHundredTimes) {
  simulator::TheImager();  // It has a handle of its own, and stays.
  const std::size_t handles = OpenHandleCount();
  for (int i = 0; i < 100; ++i) {
    LoadedLibrary library(u"OV410Lib.dll");
    ASSERT_TRUE(library);
    ASSERT_EQ(RunningThreadCount(), 0u);
    ASSERT_NO_FATAL_FAILURE(GetParam().start_scan(library));
    ASSERT_EQ(RunningThreadCount(), 1u);
    library.Free();
    ASSERT_FALSE(IsLibraryLoaded(u"OV410Lib.dll") || IsLibraryLoaded(u"hhpImgrSdk.dll"));
    ASSERT_EQ(RunningThreadCount(), 0u);
    ASSERT_EQ(OpenHandleCount(), handles);
  }
}

TEST_P(BarcodeLifetimeTest, LetsTheProcessExit) {
  InChildProcess([] {
    static const auto* const never_freed = new LoadedLibrary(u"OV410Lib.dll");
    GetParam().start_scan(*never_freed);
    Sleep(0);
  });
}

INSTANTIATE_TEST_SUITE_P(Engines, BarcodeLifetimeTest,
                         testing::Values(Engine{"Serial", StartSerialScan},
                                         Engine{"Ssi", StartSsiScan},
                                         Engine{"Framed", StartFramedScan},
                                         Engine{"Imager", StartImagerScan}),
                         [](const auto& engine) { return engine.param.name; });

using ImagerLifetimeTest = TerminalTest;

TEST_F(ImagerLifetimeTest, AnSdkThatStaysLoadedDoesNotCallTheUnloadedLibrary) {
  const LoadedLibrary sdk(u"hhpImgrSdk.dll");
  StartImagerScan(LoadedLibrary(u"OV410Lib.dll"));
  simulator::TheImager().Present(u"1", u's');
  Sleep(0);
  EXPECT_EQ(RunningThreadCount(), 0u);
}

}  // namespace
}  // namespace ov410::test
