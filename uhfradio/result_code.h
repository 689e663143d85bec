#pragma once

#include <string_view>

#include "common/text.h"

namespace ov410::uhfradio {

// An outcome as the application learns it: as a text or, from a _Done function, as a value.
struct ResultCode {
  int value;
  WideView text;

  bool operator==(const ResultCode&) const = default;
};

inline constexpr ResultCode kOk = {0, TEXT("OK")};
inline constexpr ResultCode kSuccess = {0, TEXT("Success")};
inline constexpr ResultCode kEasAlarm = {0, TEXT("EAS")};
inline constexpr ResultCode kNotConnected = {-1, TEXT("Not Connected")};
inline constexpr ResultCode kNotDetected = {-2, TEXT("Not Detect")};
inline constexpr ResultCode kNotOpened = {-4, TEXT("Not Opened")};
inline constexpr ResultCode kInvalidParameter = {-5, TEXT("Invalid Parameter")};
inline constexpr ResultCode kCommandError = {-6, TEXT("Command Error")};
inline constexpr ResultCode kLowBattery = {-7, TEXT("Insufficient PDA Power")};
inline constexpr ResultCode kNotSupported = {-9, TEXT("Not Supported")};
inline constexpr ResultCode kMultiReadStop = {-10, TEXT("Multi Read Stop")};
inline constexpr ResultCode kPowerOff = {-11, TEXT("Power Off")};

// Of every error that the radio reports, whatever its text.
inline constexpr int kHostErrorValue = -3;

}  // namespace ov410::uhfradio
