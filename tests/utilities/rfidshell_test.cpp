/*
 * Checks how the shell's windows and the work area make way for a full-screen application and
 * return, and how a file is opened through the shell. Test windows with the class names of the
 * shell's own stand in for them. InitFullScreen has to come first, as it records the layout that
 * DoFullScreen later restores.
 */
#include <ov410/rfidshell.h>

#include <array>
#include <list>

#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"
#include "wince/control/faults.h"
#include "wince/control/shell.h"

namespace ov410::test {
namespace {

using namespace wince::control;

using Edges = std::array<LONG, 4>;

class ShellTest : public TerminalTest {
 protected:
  HWND AddWindow(const WCHAR* class_name, Edges edges) {
    const HWND window = windows_.emplace_back(u"", class_name).handle();
    // MoveWindow takes a width and a height, so the task bar's edges 0, 294, 240, 320 become 240
    // by 26.
    MoveWindow(window, edges[0], edges[1], edges[2] - edges[0], edges[3] - edges[1], FALSE);
    return window;
  }

  // Those of the work area for null.
  static Edges EdgesOf(HWND window) {
    RECT area{};
    EXPECT_TRUE(window ? GetWindowRect(window, &area)
                       : SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    return {area.left, area.top, area.right, area.bottom};
  }

  static constexpr HWND kWorkArea = nullptr;

  // Declared before the task bar, whose initialiser already adds a window to this list.
  std::list<TestWindow> windows_;
  const HWND task_bar_ = AddWindow(u"HHTaskBar", {0, 294, 240, 320});
};

TEST_F(ShellTest, TheShellLeavesTheScreenAndComesBack) {
  RECT area = {4, 0, 240, 294};
  SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);
  const HWND button = AddWindow(u"MS_SIPBUTTON", {204, 296, 240, 320});
  const HWND panel = AddWindow(u"SipWndClass", {10, 100, 240, 180});
  const auto layout = [&] {
    return std::vector{EdgesOf(kWorkArea), EdgesOf(task_bar_), EdgesOf(button), EdgesOf(panel)};
  };

  std::vector<Edges> expected = layout();
  for (const BOOL full : {TRUE, FALSE}) {
    EXPECT_EQ(DoFullScreen(full), 0);
    EXPECT_EQ(layout(), expected) << "Nothing has been recorded yet.";
  }
  EXPECT_EQ(InitFullScreen(), 0);
  expected[0] = {0, 0, 240, 320};
  EXPECT_EQ(layout(), expected);

  // The low byte decides, so 0x100 restores just as 0 does. The second round shows that going full
  // screen does not overwrite what was recorded.
  for (const BOOL restore : {0, 0x100}) {
    EXPECT_EQ(DoFullScreen(2), 0);
    expected = {{0, 0, 240, 320}, {0, 320, 240, 346}, {0, 320, 36, 344}, {0, 240, 230, 320}};
    EXPECT_EQ(layout(), expected);
    EXPECT_EQ(DoFullScreen(restore), 0);
    // The panel does not return to where it began: it goes to the work area's left edge, 4, with
    // its bottom at 268, the task bar's height of 26 above 294.
    expected = {{4, 0, 240, 294}, {0, 294, 240, 320}, {204, 296, 240, 320}, {4, 188, 234, 268}};
    EXPECT_EQ(layout(), expected);
  }
}

TEST_F(ShellTest, AWorkAreaThatCouldNotBeReadIsLeftAlone) {
  // Read before the failure is set up, which this call would otherwise use up.
  const Edges before = EdgesOf(kWorkArea);
  MakeFail("SystemParametersInfoW");
  EXPECT_EQ(InitFullScreen(), 0);
  for (const LONG top : {320, 294}) {
    DoFullScreen(top == 320);
    EXPECT_EQ(EdgesOf(task_bar_), (Edges{0, top, 240, top + 26}));
    EXPECT_EQ(EdgesOf(kWorkArea), before);
  }
}

TEST_F(ShellTest, AFileIsOpenedMaximised) {
  EXPECT_TRUE(ShExecuteEx(u"open", u"\\My Documents\\a.txt"));
  // Refused before it reaches the shell, which sees one request in all.
  EXPECT_FALSE(ShExecuteEx(u"open", nullptr));
  EXPECT_THAT(TakeShellRequests(),
              testing::ElementsAre(ShellRequest{u"open", u"\\My Documents\\a.txt", u"", 12}));
}

}  // namespace
}  // namespace ov410::test
