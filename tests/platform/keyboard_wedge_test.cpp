#include "simulator/imager.h"
#include "tests/platform/barcode_fixture.h"

namespace ov410::test {
namespace {

class KeyboardWedgeTest : public TerminalTest {
 protected:
  KeyboardWedgeTest() { OV410_2D_Open(); }

  static void Scan(const std::u16string& text, DWORD result_type, DWORD terminator) {
    OV410_SetDWORDRegistry(u"ResultType", result_type);
    OV410_SetDWORDRegistry(u"Terminator", terminator);
    simulator::TheImager().Present(text, u's');
    ASSERT_EQ(OV410_2D_EmlStart(), 0);
    Sleep(0);
  }

  TestWindow task_bar_{u"", u"HHTaskBar"};
};

TEST_F(KeyboardWedgeTest, TypesSilentlyAndTellsTheTaskBarOfEachCharacter) {
  Scan(u"Aéb1", 1, 1);
  const std::vector<KeyEvent> expected = {
      {0x10, 0x2A, 4}, {0x41, 0x1E, 4}, {0x41, 0x1E, 2}, {0x10, 0x2A, 2}, {0x42, 0x30, 4},
      {0x42, 0x30, 2}, {0x31, 0x02, 4}, {0x31, 0x02, 2}, {0x0D, 0, 0},    {0x0D, 0, 2}};
  EXPECT_EQ(TakeKeyEvents(), expected);
  EXPECT_EQ(task_bar_.TakeMessages(), std::vector(3, Message{1525, 0, 0}));
  EXPECT_EQ(TakeSoundPaths(), u"");
}

TEST_F(KeyboardWedgeTest, SendsTheKeysThatTheTextAndTheSettingsAskFor) {
  const struct {
    const WCHAR* text;
    DWORD result_type, terminator;
    const char* keys;
  } cases[] = {
      {u" z90`-=\\[];',./", 1, 0, "20 5A 39 30 C0 BD BB DC DB DD BA DE BC BE BF"},
      {u"!@#$%^&*()", 1, 0, "10 31 10 32 10 33 10 34 10 35 10 36 10 37 10 38 10 39 10 30"},
      {u"~_+|{}:\"<>?", 1, 0, "10 C0 10 BD 10 BB 10 DC 10 DB 10 DD 10 BA 10 DE 10 BC 10 BE 10 BF"},
      {u"\t\r\x7F\u0141", 1, 0, "09 0D"},
      {u"1", 1, 2, "31 0D"},
      {u"1", 1, 3, "31 0D"},
      {u"1", 1, 4, "31 20"},
      {u"1", 1, 5, "31 09"},
      {u"1", 1, 6, "31"},
      {u"1", 0, 1, ""},
      {u"1", 3, 1, ""},
      {u"", 1, 1, ""},
      {u"", 2, 1, ""}};
  for (const auto& c : cases) {
    Scan(c.text, c.result_type, c.terminator);
    EXPECT_EQ(TakePressedKeys(), c.keys) << "case " << &c - cases;
  }
}

TEST_F(KeyboardWedgeTest, PastesThroughTheClipboard) {
  Scan(u"한글 1", 2, 5);
  EXPECT_EQ(ClipboardText(), u"한글 1");
  const std::vector<KeyEvent> expected = {{0x11, 0x1D, 4}, {0x56, 0x2F, 4}, {0x56, 0x2F, 2},
                                          {0x11, 0x1D, 2}, {0x09, 0, 0},    {0x09, 0, 2}};
  EXPECT_EQ(TakeKeyEvents(), expected);
  EXPECT_THAT(task_bar_.TakeMessages(), testing::IsEmpty());

  ASSERT_TRUE(OpenClipboard(nullptr));
  Scan(u"2", 2, 5);
  EXPECT_EQ(TakePressedKeys(), "32 09") << "A paste would have repeated the last barcode.";
  Scan(u"한글 1", 2, 5);
  EXPECT_EQ(TakePressedKeys(), "") << "Typed without its first characters it is another barcode.";
  EXPECT_THAT(task_bar_.TakeMessages(), testing::ElementsAre(Message{1525, 0, 0}));
  CloseClipboard();
  for (const char* call : {"LocalAlloc", "SetClipboardData"}) {
    MakeFail(call);
    Scan(u"3", 2, 0);
    EXPECT_EQ(TakePressedKeys(), "33") << call;
  }
}

TEST_F(KeyboardWedgeTest, RefusesAKeyNumberThatDoesNotFitItsName) {
  const HWND window = task_bar_.handle();
  for (const int number : {3, 99'999, -9'999, 100'000, -10'000}) {
    const bool fits = std::to_string(number).size() <= 5;
    EXPECT_EQ(OV410_SetEmulKey(window, number), fits ? 0 : ERROR_INVALID_PARAMETER);
    EXPECT_EQ(OsKeyValue(ToWide(Format("Emul%d", number)).c_str()),
              fits ? reinterpret_cast<UINT_PTR>(window) : 0);
  }
}

}  // namespace
}  // namespace ov410::test
