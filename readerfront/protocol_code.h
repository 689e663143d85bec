// The air protocols among which an application chooses with rfSetProtocol.
#pragma once

#include <algorithm>
#include <initializer_list>

namespace ov410::readerfront {

// The first five are also the bits of a set of protocols.
inline constexpr int kProtocol1 = 1;
inline constexpr int kProtocol2 = 2;
inline constexpr int kProtocolGen2 = 4;
inline constexpr int kProtocol8 = 8;
inline constexpr int kProtocol16 = 16;
inline constexpr int kProtocolAny = 32;
inline constexpr int kProtocolPassThrough = 64;

template <typename Value>
constexpr bool IsOneOf(Value value, std::initializer_list<Value> values) {
  return std::ranges::find(values, value) != values.end();
}

// Whether Gen2 commands make sense under that code, as they do while none has been chosen.
constexpr bool AllowsGen2Access(int code) {
  return !IsOneOf(code, {kProtocol1, kProtocol2, kProtocol8, kProtocol16, kProtocolAny});
}

}  // namespace ov410::readerfront
