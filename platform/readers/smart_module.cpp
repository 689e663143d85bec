#include "platform/readers/smart_module.h"

#include <ov410/ov410lib.h>

#include <string>
#include <string_view>

#include "common/debug_output.h"
#include "common/text.h"
#include "platform/control_bytes.h"
#include "platform/readers/module_slot.h"

namespace ov410::platform {
namespace {

constexpr DWORD kBaudRate = 38400;
constexpr std::string_view kReadCommand = "2XS\r";

void Trace(const std::string& text) { DebugOutput("\t\t[mQRBX]\t" + text + "\t\n"); }

}  // namespace

SmartModule::SmartModule()
    : port_(lock_, {.on_byte = [this](const Lock&, std::uint8_t byte) { return OnByte(byte); },
                    .on_failure = [this] { EndLine(); },
                    .on_end = [] { Trace("exit thread"); }}) {}

bool SmartModule::Open(HWND window) {
  port_.Close();
  SelectSlot();
  SlotOn();
  {
    const Lock lock(lock_);
    window_ = window;
    line_.Clear();
  }
  const auto outcome = port_.Open(kSlotPort, kBaudRate);
  if (outcome == ListeningPort::SetUp::kNoState) Trace("GetCommState fail");
  return outcome == ListeningPort::SetUp::kDone;
}

void SmartModule::RequestRead() {
  const Lock lock(lock_);  // Or the end of the last line might switch the module off again.
  SlotOn();
  const bool written = port_.Write(AsBytes(kReadCommand));
  Trace(Format("Scanner_TX_QRBX(write %s %zu)", written ? "success" : "fail",
               written ? kReadCommand.size() : 0));
}

ListeningPort::Sequel SmartModule::OnByte(std::uint8_t byte) {
  if (byte != kCr) {
    line_.Append(byte);
    return {};
  }
  if (const WideView text = line_.text(); !text.empty()) {
    PostMessageW(window_, MSG_SM_LINE, reinterpret_cast<WPARAM>(texts_.Keep(text)), text.size());
  }
  EndLine();
  return {};
}

// The module has had its say, whether or not that came through whole.
void SmartModule::EndLine() {
  if (line_.begun()) SlotOff();
  line_.Clear();
}

}  // namespace ov410::platform
