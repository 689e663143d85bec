// The fixtures of the radio library's tests.
#pragma once

#include <ov410/ovksuhf.h>

#include <string>
#include <vector>

#include "common/text.h"
#include "simulator/host_radio/host_radio.h"
#include "simulator/tag_field.h"
#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"
#include "wince/control/board.h"
#include "wince/control/faults.h"

namespace ov410::test {

using simulator::RadioState;
using simulator::Tag;
using simulator::TheTagField;
using simulator::UhfrfidRadio;
using testing::ElementsAre;
using testing::IsEmpty;
using wince::control::kAlways;
using wince::control::MakeFail;
using wince::control::SetBatteryPercent;

using Texts = std::vector<std::string>;

// What an export writes to its text buffer, or "untouched".
template <typename Call>
std::string TextFrom(Call call) {
  WCHAR text[UHF_RESULT_CAPACITY] = u"untouched";
  call(text);
  return ToMultiByte(text);
}

inline std::string LastResult() { return ToMultiByte(OVKSUHF_GET_LAST_ERROR()); }

// The host calls since the last time that contain `part`.
inline Texts TakeHostCalls(std::string_view part = "") {
  Texts calls = UhfrfidRadio().TakeCalls();
  std::erase_if(calls, [&](const std::string& call) { return call.find(part) == call.npos; });
  return calls;
}

// Has the radio answer its next operations with these buffers.
inline void Script(std::initializer_list<Bytes> buffers) {
  UhfrfidRadio().Change([&](RadioState& state) { state.scripted_operations = buffers; });
}

inline Bytes InventoryBegins() { return Hex("01 00 0000 0200 0000  0F000000 00000000"); }
inline Bytes AccessBegins() { return Hex("01 00 0000 0200 0000  10000000 00000000"); }

// The status is in its bytes' order.
inline Bytes CommandEnds(std::string_view status = "0000") {
  return Hex("01 00 0100 0200 0000  0A000000") + Hex(status) + Hex("0000");
}

// The tag 0800AAAA.
inline Bytes TagAnswers() {
  return Hex("01 80 0500 0500 0000  00000000 00641000 00000000 0800 AAAA 0000 0000");
}

// A tag access packet, with fewer than 1000 bytes of data in whole words.
inline Bytes AccessEnds(std::uint8_t flags, std::uint8_t command, const Bytes& data = {},
                        std::uint8_t tag_error = 0) {
  const std::uint8_t words = 3 + data.size() / 4;
  return Bytes{1, flags, 6, 0, words, 0, 0, 0, 0, 0, 0, 0, command, tag_error} + Bytes(6) + data;
}

// A library that is not yet powered, with the tags 0800AAAA, 0800BBBB and 0800BCCC before it.
class RadioTest : public TerminalTest {
 protected:
  RadioTest() {
    TheTagField().Place({Tag(Hex("AAAA")), Tag(Hex("BBBB")), Tag(Hex("BCCC"))});
    OVKSUHF_HWND(window_.handle());
  }

  // Answers each message with GET_RESULT for that long, and gives the texts.
  Texts TakeResults(DWORD milliseconds = 100) {
    Texts texts;
    window_.OnMessage([&](const Message&) { texts.push_back(TextFrom(OVKSUHF_GET_RESULT)); });
    window_.TakeMessages(milliseconds);
    window_.OnMessage(nullptr);
    return texts;
  }

  void OpenRadio() {
    ASSERT_EQ(OVKSUHF_PowerON(), 1);
    ASSERT_EQ(OVKSUHF_Open(), 1);
    TakeHostCalls();
  }

  void ReopenWithFirmware(RfidVersion version) {
    UhfrfidRadio().Change([&](RadioState& state) { state.mac_version = version; });
    OpenRadio();
  }

  void SetScanTime(int seconds) {
    OVKSUHF_SET_ScanTime(seconds);
    EXPECT_THAT(TakeResults(0), ElementsAre("OK"));
  }

  TestWindow window_;
};

class OpenRadioTest : public RadioTest {
 protected:
  OpenRadioTest() { OpenRadio(); }
};

}  // namespace ov410::test
