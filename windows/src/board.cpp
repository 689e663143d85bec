// The board's hardware abstraction layer, as an ordinary board: its lines and switches read back
// what was last set, and it has the identity of a terminal that was never written to.

#include <cecalls.h>

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "windows/src/section.h"

namespace {

// The GPIO code's sub-code is 5 x line + operation.
constexpr DWORD kGpioCode = 0x01012030;
constexpr int kOperationsPerLine = 5;
constexpr int kSetLine = 2;
constexpr int kClearLine = 3;

// The gun-grip query shares its code with the UART router, and no grip is fitted.
constexpr DWORD kUartRouterCode = 0x01012010;
constexpr BYTE kGunGripQuery = 4;

constexpr DWORD kReadIdentityCode = 0x01012058;
constexpr DWORD kEraseIdentityCode = 0x01012060;

class Board {
 public:
  // Which of a code's switches a sub-code means: only the GPIO code has more than one.
  static std::pair<DWORD, int> SwitchOf(DWORD code, BYTE sub_code) {
    return {code, code == kGpioCode ? sub_code / kOperationsPerLine : 0};
  }

  void Set(DWORD code, BYTE sub_code) {
    const Section::Lock lock(section_);
    const int operation = sub_code % kOperationsPerLine;
    if (code != kGpioCode) {
      switches_[SwitchOf(code, sub_code)] = sub_code;
    } else if (operation == kSetLine || operation == kClearLine) {
      switches_[SwitchOf(code, sub_code)] = operation == kSetLine;
    }
  }

  BYTE Answer(DWORD code, BYTE sub_code) {
    if (code == kUartRouterCode && sub_code == kGunGripQuery) return 0;
    const Section::Lock lock(section_);
    return switches_[SwitchOf(code, sub_code)];
  }

  // Gives the size written, or 0 if the code is not the identity's.
  DWORD ServeIdentity(DWORD code, BYTE* output, DWORD output_size) {
    const Section::Lock lock(section_);
    if (code == kEraseIdentityCode) identity_.fill(0xFF);
    if (code != kReadIdentityCode || !output) return 0;
    const DWORD size = std::min<DWORD>(identity_.size(), output_size);
    std::copy_n(identity_.begin(), size, output);
    return size;
  }

 private:
  Section section_;
  std::map<std::pair<DWORD, int>, BYTE> switches_;
  std::array<BYTE, 16> identity_ = {0,   0,   0,   0,   'O', 'V', '4', '1',
                                    '0', '0', '0', '0', '0', '0', '0', '1'};
};

Board board;

}  // namespace

extern "C" BOOL WINAPI KernelIoControl(DWORD code, LPVOID input, DWORD input_size, LPVOID output,
                                       DWORD output_size, LPDWORD size_returned) {
  const BYTE* sub_code = input && input_size > 0 ? static_cast<const BYTE*>(input) : nullptr;
  const bool is_query = sub_code && output && output_size > 0;
  if (is_query) {
    *static_cast<BYTE*>(output) = board.Answer(code, *sub_code);
  } else if (sub_code) {
    board.Set(code, *sub_code);
  }
  const DWORD identity_size = board.ServeIdentity(code, static_cast<BYTE*>(output), output_size);
  if (size_returned) *size_returned = is_query ? 1 : identity_size;
  return TRUE;
}
