#pragma once

#include <string_view>

namespace ov410::uhfradio {

// An outcome as the application learns it: as a text or, from a _Done function, as a value.
struct ResultCode {
  int value;
  std::u16string_view text;

  bool operator==(const ResultCode&) const = default;
};

inline constexpr ResultCode kOk = {0, u"OK"};
inline constexpr ResultCode kSuccess = {0, u"Success"};
inline constexpr ResultCode kEasAlarm = {0, u"EAS"};
inline constexpr ResultCode kNotConnected = {-1, u"Not Connected"};
inline constexpr ResultCode kNotDetected = {-2, u"Not Detect"};
inline constexpr ResultCode kNotOpened = {-4, u"Not Opened"};
inline constexpr ResultCode kInvalidParameter = {-5, u"Invalid Parameter"};
inline constexpr ResultCode kCommandError = {-6, u"Command Error"};
inline constexpr ResultCode kLowBattery = {-7, u"Insufficient PDA Power"};
inline constexpr ResultCode kNotSupported = {-9, u"Not Supported"};
inline constexpr ResultCode kMultiReadStop = {-10, u"Multi Read Stop"};
inline constexpr ResultCode kPowerOff = {-11, u"Power Off"};

// Of every error that the radio reports, whatever its text.
inline constexpr int kHostErrorValue = -3;

}  // namespace ov410::uhfradio
