/*
 * Reads the battery level through GetSystemPowerStatusEx, which gives 100 percent until the
 * control interface sets another value.
 */
#include "tests/support/terminal_test.h"
#include "wince/control/board.h"

namespace ov410::test {
namespace {

using BatteryTest = TerminalTest;

TEST_F(BatteryTest, ReadsThePercentThatWasSetAndRefusesNoRecord) {
  SYSTEM_POWER_STATUS_EX status{};
  ASSERT_TRUE(GetSystemPowerStatusEx(&status, TRUE));
  EXPECT_EQ(status.BatteryLifePercent, 100);

  // The new value must show even when the caller does not ask for an update.
  wince::control::SetBatteryPercent(7);
  ASSERT_TRUE(GetSystemPowerStatusEx(&status, FALSE));
  EXPECT_EQ(status.BatteryLifePercent, 7);

  EXPECT_FALSE(GetSystemPowerStatusEx(nullptr, TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace ov410::test
