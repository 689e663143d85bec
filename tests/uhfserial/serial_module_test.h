// The fixture of the tests that call OV410UHF directly.
#pragma once

#include <ov410/ov410uhf.h>

#include "common/text.h"
#include "tests/uhfserial/scripted_module.h"

namespace ov410::test {

class SerialModuleTest : public TerminalTest {
 protected:
  SerialModuleTest() { OV410UHF_HWND(window_.handle()); }

  // Opens anew, and forgets what that wrote and posted.
  void Open(int firmware = 83) {
    OV410UHF_Close();
    // The check byte of a text reply is not tested.
    module_->Always(kVersionQuery, Frame(0x05, Format("nv%02d", firmware), 0x13), 5);
    ASSERT_EQ(OV410UHF_Open(), 1);
    module_->TakeWrites();
    window_.TakeMessages();
    Result();
  }

  static std::u16string Result() { return TextOf(OV410UHF_GET_RESULT); }

  // The result that has been announced, as the only message; empty if there has been none.
  std::u16string Report() {
    const auto messages = window_.TakeMessages();
    const std::u16string text = Result();
    EXPECT_EQ(messages, std::vector(text.empty() ? 0 : 1, kResult));
    return text;
  }

  const std::shared_ptr<simulator::ScriptedDevice> module_ = AttachModule();
  TestWindow window_;
};

}  // namespace ov410::test
