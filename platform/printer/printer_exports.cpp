// The exports for the printer and the magnetic-stripe reader.

#include <ov410/ov410lib.h>

#include <cstdint>

#include "common/guarded.h"
#include "common/text.h"
#include "platform/printer/printer.h"
#include "platform/printer/printer_commands.h"

using namespace ov410;
using namespace ov410::platform;
using namespace ov410::platform::printer_command;

namespace {

Printer printer;

int Send(ByteView command) {
  return Guarded(false, [&] { return printer.Send(command); });
}

int Set(ByteView setting, int value) {
  return Guarded(false, [&] { return printer.Set(setting, value); });
}

}  // namespace

int OpenPrinter(int port_number) {
  return Guarded(false, [&] { return printer.Open(port_number); });
}
void ClosePrinter() {
  Guarded([] { printer.Close(); });
}
void PrintSetHWND(HWND window) { printer.SetWindow(window); }
void StartWndCommunication(HWND window) { printer.SetWindow(window); }
void OV410_MSR_Result(WCHAR* track) { printer.CopyTrack(track); }

int PrintInit() {
  return Guarded(false, [] { return printer.Initialise(); });
}
int PrinterPowerOff() { return Send(kPowerOff); }
int CheckPowerState() {
  return Guarded(0, [] { return printer.PowerState(); });
}

int PrintSetAlignMode(int mode) { return Set(kAlignment, mode); }
int SetFontStyle(int style) { return Set(kFontStyle, style); }
int SetHangulFontStyle(int style) { return Set(kHangulFontStyle, style); }
int Japan() { return Send(kKanjiMode); }

void PrintLine(const WCHAR* text) {
  if (text && *text) Guarded([&] { printer.Send(AsBytes(ToMultiByte(text))); });
}
int PrintLineChar(const char* text) { return text ? Send(AsBytes(text)) : 0; }
int PrintKSC(int first, int second) {
  const std::uint8_t code[] = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
  return Send(code);
}
int PrintLF() { return Send(kLineFeed); }
int PrintCR() { return Send(kCarriageReturn); }

int SetBarcodeHeight(int height) { return Set(kBarcodeHeight, height); }
int SetBarcodeWidth(int width) { return Set(kBarcodeWidth, width); }
int SetBarcodeDefaultFont() { return Send(kDefaultBarcodeSize); }
void PrintBarcode(const WCHAR* text, int type) {
  if (text) Guarded([&] { printer.SendBarcode(UpperCased(ToMultiByte(text)), type); });
}
void PrintBarcodeChar(const char* text, int type) {
  if (text) Guarded([&] { printer.SendBarcode(text, type); });
}

void SaveMemoryBitmap(const WCHAR* path) {
  Guarded([&] { printer.SendBitmap(path); });
}
int GetImageHeight() { return printer.image_height(); }
int IsImageInMemory() {
  return Guarded(false, [] { return printer.HasImage(); });
}
int PrintImage() { return Send(kPrintImage); }
int PrintImageLF() { return Send(kLineFeed); }
