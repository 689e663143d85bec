#include "platform/printer/printer.h"

#include <ov410/ov410lib.h>

#include <memory>
#include <variant>

#include "common/device/controls.h"
#include "common/text.h"
#include "platform/printer/printer_commands.h"

namespace ov410::platform {
namespace {

constexpr DWORD kBaudRate = 9600;
constexpr int kSharedPort = 9;
constexpr int kUartToPrinter = 3;

// In milliseconds.
constexpr DWORD kStartUpTime = 1200;
constexpr DWORD kImageAnswerTime = 10;
constexpr DWORD kPowerAnswerTime = 300;

constexpr WCHAR kTrack1Start = TEXT('%');

// Null for a port that the printer cannot be on.
const WCHAR* NameOfPort(int number) {
  switch (number) {
    case 6:
      return TEXT("COM6:");
    case 8:
      return TEXT("COM8:");
    case kSharedPort:
      return TEXT("COM9:");
    default:
      return nullptr;
  }
}

void PassEveryByte(DCB& state) {
  state.fParity = FALSE;
  state.fNull = FALSE;
}

struct ObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

}  // namespace

Printer::Printer()
    : port_(lock_, {.on_byte = [this](const Lock&, std::uint8_t byte) { return OnByte(byte); },
                    .on_failure = [this] { answers_.DropLine(); },
                    .on_end = [this] { answers_.DropLine(); }}) {}

bool Printer::Open(int port_number) {
  Close();
  if (port_number == kSharedPort) RouteSharedUart(kUartToPrinter);
  Sleep(kStartUpTime);
  const WCHAR* name = NameOfPort(port_number);
  return name && port_.Open(name, kBaudRate, PassEveryByte, ListeningPort::Carrying::kText) ==
                     ListeningPort::SetUp::kDone;
}

bool Printer::Set(ByteView setting, std::uint8_t value) {
  Bytes command(setting.begin(), setting.end());
  command.push_back(value);
  return Send(command);
}

bool Printer::Initialise() {
  image_in_memory_ = false;
  return Send(printer_command::kInitialise);
}

void Printer::SendBarcode(std::string_view text, std::uint8_t type) {
  if (const auto command = BarcodeCommand(text, type)) Send(*command);
}

void Printer::SendBitmap(const WCHAR* path) {
  const std::unique_ptr<void, ObjectDeleter> loaded(SHLoadDIBitmap(path));
  BITMAP bitmap{};
  if (!GetObjectW(loaded.get(), sizeof bitmap, &bitmap)) return;
  if (bitmap.bmWidth != kDotsPerRow || bitmap.bmBitsPixel != 1) return;
  image_height_ = bitmap.bmHeight;
  image_in_memory_ = SendRows(bitmap);
}

// A bitmap is stored from the bottom up, and printed from the top down.
bool Printer::SendRows(const BITMAP& bitmap) {
  const auto* rows = static_cast<const std::uint8_t*>(bitmap.bmBits);
  for (LONG row = bitmap.bmHeight; row-- > 0;) {
    if (!Send(RasterLine({rows + row * bitmap.bmWidthBytes, kBytesPerRow}))) return false;
  }
  return true;
}

bool Printer::HasImage() {
  Send(printer_command::kQueryImage);
  Sleep(kImageAnswerTime);
  return image_in_memory_;
}

int Printer::PowerState() {
  power_state_ = 0;
  Send(printer_command::kQueryPower);
  Sleep(kPowerAnswerTime);
  return power_state_;
}

void Printer::CopyTrack(WCHAR* buffer) {
  const Lock lock(lock_);
  CopyText(tracks_.newest(), buffer, OV410_MSR_TEXT_SIZE);
}

ListeningPort::Sequel Printer::OnByte(std::uint8_t byte) {
  const PrinterAnswer answer = answers_.Take(byte);
  if (const auto* power = std::get_if<PowerAnswer>(&answer)) {
    power_state_ = power->state;
    return port_.AwaitNextEvent();
  }
  if (const auto* image = std::get_if<ImageAnswer>(&answer)) image_in_memory_ = image->in_memory;
  if (const auto* track = std::get_if<StripeTrack>(&answer)) {
    const UINT message = track->text.starts_with(kTrack1Start) ? MSG_MSR_TRACK1 : MSG_MSR_TRACK;
    PostMessageW(window_, message, reinterpret_cast<WPARAM>(tracks_.Keep(track->text)), 1);
  }
  return {};
}

}  // namespace ov410::platform
