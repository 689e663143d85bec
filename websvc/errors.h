// The ways in which a call fails.
#pragma once

#include <string>

#include "common/text.h"

namespace ov410::websvc {

enum class TlvxErrorCode {
  kNone = 0,
  kOpenSession = 1,
  kOpenConnection = 2,
  kOpenRequest = 3,
  kIncompleteRequest = 4,
  kReplyFormat = 5,
  kMethodFailed = 6,
  kErrorPage = 7,
  kOutOfMemory = 8,
  kTransfer = 9,
  kHttpStatus = 12,
  kEmptyReply = 13,
  kDecompression = 15,
};

// Thrown by the step of a call that fails, and caught and kept by the connection.
struct TlvxError {
  TlvxErrorCode code = TlvxErrorCode::kNone;
  WideString text;
};

inline constexpr WCHAR kOutOfMemoryText[] = TEXT("메모리가 부족합니다.");

inline TlvxError OutOfMemory() { return {TlvxErrorCode::kOutOfMemory, kOutOfMemoryText}; }

}  // namespace ov410::websvc
