// The read threads of the 13.56 MHz readers, the smart module and the printer, from load to unload.

#include <ov410/ov410lib.h>

#include <cstdlib>
#include <string>

#include "common/loaded_library.h"
#include "simulator/scripted_device.h"
#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using namespace wince::control;

constexpr WCHAR kLibrary[] = u"OV410Lib.dll";

struct Device {
  const char* name;
  int (*start)(const LoadedLibrary&, HWND);
  void (*close)(const LoadedLibrary&);  // Null for the smart module, which has no close.
};

int StartReader(const LoadedLibrary& library, HWND window) {
  OV410_FIND_EXPORT(library, OV410_RFSUHF_HWND)(window);
  OV410_FIND_EXPORT(library, OV410_RFSUHF_Open)();
  return OV410_FIND_EXPORT(library, OV410_RFSUHF_UID_Read)();
}

void CloseReader(const LoadedLibrary& library) { OV410_FIND_EXPORT(library, OV410_RFSUHF_Close)(); }

int StartSmartModule(const LoadedLibrary& library, HWND window) {
  return OV410_FIND_EXPORT(library, RF1356_SM_Read)(window);
}

int StartPrinter(const LoadedLibrary& library, HWND window) {
  OV410_FIND_EXPORT(library, PrintSetHWND)(window);
  return OV410_FIND_EXPORT(library, OpenPrinter)(9);
}

void ClosePrinterPort(const LoadedLibrary& library) { OV410_FIND_EXPORT(library, ClosePrinter)(); }

const Device kClosableDevices[] = {
    {"Reader", StartReader, CloseReader},
    {"Printer", StartPrinter, ClosePrinterPort},
};
const Device kSmartModule = {"SmartModule", StartSmartModule, nullptr};

class ReadThreadTest : public TerminalTest, public testing::WithParamInterface<Device> {
 protected:
  // Leaves the thread in the middle of a line.
  void Start(const LoadedLibrary& library) {
    ASSERT_EQ(GetParam().start(library, window_.handle()), 1);
    device_->Send(Ascii("12"));
  }

  const std::shared_ptr<simulator::ScriptedDevice> device_ = simulator::ScriptedDevice::AttachTo(9);
  TestWindow window_;
};

// The smart module has no close, and so no row here.
using ClosableReadThreadTest = ReadThreadTest;

TEST_P(ClosableReadThreadTest, ClosingInTheMiddleOfALineAndUnloadingLeavesNothingBehind) {
  const auto handles = OpenHandleCount();
  for (int round = 0; round < 100; ++round) {
    LoadedLibrary library(kLibrary);
    Start(library);
    if (round % 2) Sleep(0);
    GetParam().close(library);
    library.Free();
    ASSERT_FALSE(IsLibraryLoaded(kLibrary));
    ASSERT_EQ(OpenHandleCount(), handles);
    ASSERT_EQ(RunningThreadCount(), 0u);
  }
}

// The thread holds the library, which stays and reads on until the process exits. The smart module
// has no close at all.
TEST_P(ReadThreadTest, FreedInTheMiddleOfALineTheLibraryStaysAndReadsOn) {
  InChildProcess([this] {
    LoadedLibrary library(kLibrary);
    Start(library);
    EXPECT_TRUE(library.Free());
    EXPECT_TRUE(IsLibraryLoaded(kLibrary));
    device_->Send(Ascii("34\r"));
    const auto messages = window_.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const WCHAR*>(messages[0].wparam)), u"1234");
  });
}

TEST_P(ReadThreadTest, TheProcessCanExitInTheMiddleOfARead) {
  InChildProcess([this] {
    const LoadedLibrary library(kLibrary);
    Start(library);
    std::exit(HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
  });
}

// A thread that spun would stop the virtual clock, and this test with it.
TEST_P(ReadThreadTest, OutlivesBabbleAndUnplugging) {
  const LoadedLibrary library(kLibrary);
  Start(library);
  device_->Send(Bytes(5000, 0xFF) + Ascii("\r34\r56"));
  const auto messages = window_.TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const WCHAR*>(messages[0].wparam)), u"34");

  device_->Unplug();
  EXPECT_THAT(window_.TakeMessages(2000), testing::IsEmpty());
}

const auto kName = [](const auto& device) { return std::string(device.param.name); };
INSTANTIATE_TEST_SUITE_P(Readers, ClosableReadThreadTest, testing::ValuesIn(kClosableDevices),
                         kName);
INSTANTIATE_TEST_SUITE_P(Readers, ReadThreadTest,
                         testing::Values(kClosableDevices[0], kClosableDevices[1], kSmartModule),
                         kName);

}  // namespace
}  // namespace ov410::test
