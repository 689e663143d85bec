// The fixtures of the KWAN-210 library's tests.
#pragma once

#include <ov410/kwan210lib.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "simulator/kwan_module.h"
#include "simulator/scripted_device.h"
#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"

namespace ov410::test {

class KwanInstanceTest : public TerminalTest {
 protected:
  KwanInstanceTest() { EXPECT_EQ(KwInstanceOpen(), 1); }
  ~KwanInstanceTest() override { KwInstanceClose(); }

  static HWND Dialog() { return FindWindowW(u"Dialog", u""); }

  // Registers a callback that keeps each tag, and then gives the result of `react`.
  void CollectTags(std::function<int()> react = [] { return 1; }) {
    react_ = std::move(react);
    const auto callback = [](int length, BYTE* data, void* context) {
      auto& self = *static_cast<KwanInstanceTest*>(context);
      self.tags_.emplace_back(data, data + length);
      return self.react_();
    };
    EXPECT_EQ(KwSetCallbackFunction(callback, this), 1);
  }

  std::vector<Bytes> tags_;

 private:
  std::function<int()> react_;
};

// Connected to the simulated module, which sees the three usual tags.
class KwanModuleTest : public KwanInstanceTest {
 protected:
  KwanModuleTest() {
    EXPECT_EQ(KwConnect(u"COM8:"), 1);
    module_->TakeTrace();
  }

  const std::shared_ptr<simulator::KwanModule> module_ = simulator::KwanModule::AttachTo(8);
};

// Connected to a device that sends only what the test says.
class KwanScriptTest : public KwanInstanceTest {
 protected:
  KwanScriptTest() {
    device_->Expect(Hex("00 00 00 00 00000000"), Hex("00 00 00 00 00500001"));
    device_->Expect(Hex("01 00 00 F0 19000000"), End());
    EXPECT_EQ(KwConnect(u"COM8:"), 1);
    device_->TakeWrites();
    PumpFor(0);  // The poll that is overdue.
  }

  static Bytes End() { return Hex("01 00 0100 0200 0000 D2040000 00000000"); }

  // The inventory packet of a tag with four bytes.
  static Bytes Tag(std::string_view id) {
    return Hex("01 00 0500 0400 0000 00000000 00000000 00000000") + Hex(id);
  }

  // Sends the bytes and lets the library poll.
  void Receive(const Bytes& bytes) {
    device_->Send(bytes);
    PumpFor(10);
  }

  const std::shared_ptr<simulator::ScriptedDevice> device_ = simulator::ScriptedDevice::AttachTo(8);
};

}  // namespace ov410::test
