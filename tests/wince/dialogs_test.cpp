/*
 * Drives windows of the built-in classes through messages and window calls, and checks an edit
 * control's text and a child's visibility. No dialog is opened.
 */
#include "tests/support/terminal_test.h"

namespace ov410::test {
namespace {

using DialogsTest = TerminalTest;

HWND Create(const WCHAR* class_name, DWORD style, HWND parent = nullptr) {
  return CreateWindowExW(0, class_name, u"", style, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
}

TEST_F(DialogsTest, AnEditControlReplacesItsSelectionWithinItsLimit) {
  const HWND edit = Create(u"EDIT", 0);
  const auto replace = [edit](const WCHAR* text) {
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
    WCHAR content[16];
    return std::u16string(content, GetWindowTextW(edit, content, std::size(content)));
  };
  SetWindowTextW(edit, u"abcdef");
  // The ends are given in reverse and still select "bcd". After the replacement the caret stands
  // behind the "X", where "Y" then goes in.
  SendMessageW(edit, EM_SETSEL, 4, 1);
  EXPECT_EQ(replace(u"X"), u"aXef");
  EXPECT_EQ(replace(u"Y"), u"aXYef");
  // Positions beyond the text mean its end. Five of the seven characters allowed are taken, so
  // only "12" of "1234" fits.
  SendMessageW(edit, EM_SETSEL, 90, 99);
  SendMessageW(edit, EM_LIMITTEXT, 7, 0);
  EXPECT_EQ(replace(u"1234"), u"aXYef12");

  WCHAR small[3];
  // The terminator takes one of the three places.
  EXPECT_EQ(GetWindowTextW(edit, small, std::size(small)), 2);
  EXPECT_EQ(std::u16string(small), u"aX");
}

TEST_F(DialogsTest, AChildIsVisibleOnlyWithItsParent) {
  const HWND parent = Create(u"static", WS_POPUP);
  const HWND child = Create(u"button", WS_CHILD | WS_VISIBLE, parent);
  EXPECT_FALSE(IsWindowVisible(child));
  // ShowWindow returns whether the window was visible before, not whether it succeeded.
  EXPECT_FALSE(ShowWindow(parent, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(child, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(child));
}

}  // namespace
}  // namespace ov410::test
