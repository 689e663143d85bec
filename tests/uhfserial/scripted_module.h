// A serial UHF module on COM9, and the messages that the library makes of its frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "simulator/scripted_device.h"
#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"

namespace ov410::test {

inline constexpr Message kReady{1596, 1, 1};
inline constexpr Message kData{1599, 1, 0};
inline constexpr Message kLongData{2634, 0, 1};
inline constexpr Message kResult{2635, 1, 1};

inline const Bytes kWake = Hex("00");
inline const Bytes kPing = Hex("7E 02 90 90 7D");
inline const Bytes kVersionQuery = Hex("7E 03 6D 76 1B 7D");
inline const Bytes kReadContinuously = Hex("7E 03 60 67 07 7D");

// The length byte and the check byte are given, not computed.
inline Bytes Frame(std::uint8_t length, std::string_view payload, std::uint8_t check) {
  return Bytes{0x7E, length} + Ascii(payload) + Bytes{check, 0x7D};
}

inline const Bytes kFirstTag = Frame(0x0E,
                                     "\xA0"
                                     "1000AAAA0001",
                                     0xA0);
inline const Bytes kSecondTag = Frame(0x0E,
                                      "\xA0"
                                      "1000AAAA0002",
                                      0xA3);

// Answers the wake byte, and the version query with 83.
inline std::shared_ptr<simulator::ScriptedDevice> AttachModule() {
  const auto module = simulator::ScriptedDevice::AttachTo(9);
  module->Always(kWake, kPing, 5);
  module->Always(kVersionQuery, Frame(0x05, "nv83", 0x13), 5);
  return module;
}

// The text that an export such as GET_RESULT copies out.
template <typename Export>
std::u16string TextOf(Export copy_out) {
  std::u16string text(2000, u'?');
  copy_out(text.data());
  return text.substr(0, text.find(u'\0'));
}

}  // namespace ov410::test
