#include <ov410/ov410lib.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "simulator/scripted_device.h"
#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"
#include "wince/control/faults.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using namespace wince::control;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

using Writes = std::vector<Bytes>;

// 384 x 2 dots at one bit. The bottom row is all 0x11 and the top row all 0x22.
Bytes BitmapFile() {
  return Hex("424D 9E000000 00000000 3E000000") +
         Hex("28000000 80010000 02000000 0100 0100 00000000 60000000") + Bytes(16, 0) +
         Hex("00000000 FFFFFF00") + Bytes(48, 0x11) + Bytes(48, 0x22);
}

Bytes Patched(Bytes file, std::size_t offset, std::string_view hex) {
  std::ranges::copy(Hex(hex), file.begin() + offset);
  return file;
}

class PrinterTest : public TerminalTest {
 protected:
  PrinterTest() { EXPECT_EQ(OpenPrinter(6), 1); }

  Writes TakeWrites() {
    Writes writes;
    for (auto& write : printer_->TakeWrites()) writes.push_back(std::move(write.bytes));
    return writes;
  }

  std::vector<std::pair<UINT, std::u16string>> Tracks(const std::string& bytes) {
    printer_->Send(Ascii(bytes));
    std::vector<std::pair<UINT, std::u16string>> tracks;
    for (const Message& message : window_.TakeMessages(200)) {
      tracks.emplace_back(message.id, reinterpret_cast<const WCHAR*>(message.wparam));
      EXPECT_EQ(message.lparam, 1);
    }
    return tracks;
  }

  const std::shared_ptr<simulator::ScriptedDevice> printer_ =
      simulator::ScriptedDevice::AttachTo(6);
  TestWindow window_;
};

TEST_F(PrinterTest, OpensOnePortAtATimeAndAlwaysClosesIt) {
  const struct {
    int port, result;
    const char* board;
  } cases[] = {{9, 1, "804:3"}, {9, 1, "804:3"}, {8, 1, ""}, {7, 0, ""}};
  for (const auto& c : cases) {
    const Stopwatch stopwatch;
    EXPECT_EQ(OpenPrinter(c.port), c.result);
    EXPECT_EQ(stopwatch.Elapsed(), 1200u);
    EXPECT_EQ(TakeBoardTrace(), c.board);
    for (const int port : {6, 8, 9}) EXPECT_EQ(SettingsOfPort(port).has_value(), port == c.port);
  }
  for (const char* call : {"SetCommTimeouts", "GetCommState", "SetCommState"}) {
    MakeFail(call);
    EXPECT_EQ(OpenPrinter(6), 0) << call;
    ClosePrinter();
    EXPECT_FALSE(SettingsOfPort(6)) << call;
    EXPECT_EQ(RunningThreadCount(), 0u) << call;
  }
  EXPECT_EQ(PrintLF(), 0);
}

TEST_F(PrinterTest, EachCommandIsOneWrite) {
  const std::pair<std::function<int()>, const char*> cases[] = {
      {PrintInit, "1B 40"},
      {[] { return PrintSetAlignMode(0x101); }, "1B 61 01"},
      {[] { return SetFontStyle(0x38); }, "1B 21 38"},
      {[] { return SetHangulFontStyle(0); }, "1C 21 00"},
      {[] { return SetBarcodeHeight(200); }, "1D 68 C8"},
      {[] { return SetBarcodeWidth(3); }, "1D 77 03"},
      {SetBarcodeDefaultFont, "1D 68 24 1D 77 04"},
      {[] { return PrintLineChar("ab\n"); }, "61 62 0A"},
      {[] { return PrintKSC(0xB0, 0x1A1); }, "B0 A1"},
      {PrintLF, "0A"},
      {PrintImageLF, "0A"},
      {PrintCR, "0D"},
      {PrintImage, "0C"},
      {Japan, "1C 26"},
      {PrinterPowerOff, "1C 40"},
  };
  for (const auto& [command, bytes] : cases) {
    EXPECT_EQ(command(), 1) << bytes;
    EXPECT_EQ(TakeWrites(), Writes{Hex(bytes)});
  }
  for (const WCHAR* text : {u"a\uD55C\uAE00", u"", static_cast<const WCHAR*>(nullptr)}) {
    PrintLine(text);
  }
  EXPECT_EQ(PrintLineChar(nullptr), 0);
  EXPECT_EQ(TakeWrites(), Writes{Hex("61 C7D1 B1DB")});
}

TEST_F(PrinterTest, BarcodesGoOutWholeOrNotAtAll) {
  const struct {
    std::string text;
    int type;
    Writes writes;
  } cases[] = {
      {"ab1", 73, {Hex("1D 6B 49 05 7B 41 61 62 31")}},
      {"ab1", 74, {Hex("1D 6B 49 05 7B 42 61 62 31")}},
      {"001299", 75, {Hex("1D 6B 49 05 7B 43 00 0C 63")}},
      {"az{1", 69, {Hex("1D 6B 45 04 41 5A 7B 31")}},
      {std::string(255, 'A'), 69, {Hex("1D 6B 45 FF") + Bytes(255, 'A')}},
      {std::string(253, 'A'), 74, {Hex("1D 6B 49 FF 7B 42") + Bytes(253, 'A')}},
      {std::string(506, '1'), 75, {Hex("1D 6B 49 FF 7B 43") + Bytes(253, 11)}},
      {std::string(256, 'A'), 69, {}},
      {std::string(254, 'A'), 73, {}},
      {std::string(508, '1'), 75, {}},
      {"123", 75, {}},
      {"12a4", 75, {}},
  };
  for (const auto& c : cases) {
    const std::string text = c.text;
    PrintBarcodeChar(text.c_str(), c.type);
    EXPECT_EQ(TakeWrites(), c.writes) << c.text;
    EXPECT_EQ(text, c.text);
  }
  PrintBarcode(u"abc", 74);
  PrintBarcode(nullptr, 74);
  PrintBarcodeChar(nullptr, 74);
  EXPECT_EQ(TakeWrites(), Writes{Hex("1D 6B 49 05 7B 42 41 42 43")});
}

TEST_F(PrinterTest, SendsABitmapFromTheTopDown) {
  const auto handles = OpenHandleCount();
  WriteDeviceFile(u"\\logo.bmp", BitmapFile());
  SaveMemoryBitmap(u"\\logo.bmp");
  const Bytes header = Hex("1B 23 62 34 38 45");
  EXPECT_THAT(TakeWrites(), ElementsAre(header + Bytes(48, 0x22), header + Bytes(48, 0x11)));
  EXPECT_EQ(GetImageHeight(), 2);
  EXPECT_EQ(OpenHandleCount(), handles);
  EXPECT_EQ(IsImageInMemory(), 1);
  PrintInit();
  EXPECT_EQ(IsImageInMemory(), 0);

  MakeFail("WriteFile", 1, /*after=*/1);
  SaveMemoryBitmap(u"\\logo.bmp");
  EXPECT_EQ(IsImageInMemory(), 0);
}

TEST_F(PrinterTest, SendsNothingOfABitmapThatItCannotPrint) {
  const Bytes good = BitmapFile();
  const Bytes files[] = {
      {},
      {good.begin(), good.end() - 1},
      Patched(good, 0, "5858"),                     // The signature.
      Patched(good, 10, "FFFFFFFF"),                // Where the pixels are.
      Patched(good, 18, "7F010000"),                // 383 dots, which also make 48 bytes.
      Patched(good, 22, "00000080"),                // The height.
      Patched(good, 30, "01000000"),                // Compressed.
      Patched(good, 28, "0400") + Bytes(288, 0x33)  // Four bits a dot.
  };
  for (const Bytes& file : files) {
    WriteDeviceFile(u"\\logo.bmp", file);
    SaveMemoryBitmap(u"\\logo.bmp");
    EXPECT_THAT(TakeWrites(), IsEmpty()) << "file " << &file - files;
  }
  SaveMemoryBitmap(u"\\missing.bmp");
  SaveMemoryBitmap(nullptr);
  EXPECT_THAT(TakeWrites(), IsEmpty());
  EXPECT_EQ(GetImageHeight(), 0);
  EXPECT_EQ(IsImageInMemory(), 0);
}

TEST_F(PrinterTest, QueriesGiveWhatCameInTime) {
  StartWndCommunication(window_.handle());
  const struct {
    int (*query)();
    const char* answer;
    int result;
  } cases[] = {
      {CheckPowerState, "O", 1},    {CheckPowerState, "P\r", 2},   {CheckPowerState, "B", 3},
      {CheckPowerState, "", 0},     {IsImageInMemory, "\2Y\3", 1}, {IsImageInMemory, "\2?\3", 1},
      {IsImageInMemory, "\2\3", 1}, {IsImageInMemory, "\2N\r", 0},
  };
  for (const auto& c : cases) {
    const bool power = c.query == CheckPowerState;
    const DWORD wait = power ? 300 : 10;
    printer_->Expect(Hex(power ? "1B 73" : "1B 43"), Ascii(c.answer), wait - 1);
    const Stopwatch stopwatch;
    EXPECT_EQ(c.query(), c.result) << "case " << &c - cases;
    EXPECT_EQ(stopwatch.Elapsed(), wait);
  }
  EXPECT_TRUE(printer_->Finished());
  EXPECT_THAT(Tracks(";1?\r"), ElementsAre(Pair(5974u, u";1?")));
}

TEST_F(PrinterTest, PostsEveryWholeTrack) {
  PrintSetHWND(window_.handle());
  EXPECT_THAT(Tracks("%B12^DOE/P?\r\2Y\3;12=34?\3"),
              ElementsAre(Pair(5973u, u"%B12^DOE/P?"), Pair(5974u, u";12=34?")));

  EXPECT_THAT(Tracks(';' + std::string(511, 'B') + '\r'), IsEmpty());
  MakeFail("ReadFile", 1, /*after=*/2);
  EXPECT_THAT(Tracks(";1234?\r"), IsEmpty());
  WCHAR track[512];
  OV410_MSR_Result(track);
  EXPECT_EQ(std::u16string(track), u";12=34?");

  EXPECT_THAT(Tracks(std::string(511, '1') + '\r'),
              ElementsAre(Pair(5974u, std::u16string(511, u'1'))));
}

}  // namespace
}  // namespace ov410::test
