// How the platform library sets up its serial ports: those whose bytes may have any value pass
// every byte and limit each write; those that carry text keep the port's settings.

#include <ov410/ov410lib.h>

#include <functional>

#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"
#include "wince/control/serial_device.h"

namespace ov410::test {
namespace {

using namespace wince::control;

class PortSetUpTest : public TerminalTest {
 protected:
  TestWindow window_;
};

TEST_F(PortSetUpTest, BinaryPortsPassEveryByteAndLimitEachWrite) {
  struct Case {
    const char* device;
    std::function<int()> open;
    int port;
    DWORD write_time_per_byte;  // Twice a byte's time on the line, in whole milliseconds.
  };
  const Case cases[] = {
      {"RF1 reader", [] { return OV410_RF1_Open(); }, 9, 3},
      {"smart module", [this] { return RF1356_SM_Read(window_.handle()); }, 9, 1},
      {"framed engine", [this] { return Scanner_PortOpen_NewScan(window_.handle()); }, 1, 2},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.open(), 0) << c.device;
    const PortSettings settings = SettingsOfPort(c.port).value();
    EXPECT_FALSE(settings.state.fOutX || settings.state.fInX || settings.state.fNull) << c.device;
    EXPECT_EQ(settings.timeouts.WriteTotalTimeoutMultiplier, c.write_time_per_byte) << c.device;
    EXPECT_EQ(settings.timeouts.WriteTotalTimeoutConstant, 500u) << c.device;
    OV410_RF1_Close();
    Scanner_PortClose_NewScan();
  }
}

// The printer may pace the host with XON/XOFF, and the 1D engine sends lines of text.
TEST_F(PortSetUpTest, TextPortsKeepTheirWritesUnlimited) {
  ASSERT_EQ(OpenPrinter(8), 1);
  EXPECT_EQ(SettingsOfPort(8)->timeouts.WriteTotalTimeoutConstant, 0u);
  ASSERT_EQ(OV410_1D_TC_Open(), 1);
  EXPECT_EQ(SettingsOfPort(1)->timeouts.WriteTotalTimeoutConstant, 0u);
}

}  // namespace
}  // namespace ov410::test
