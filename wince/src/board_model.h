// The board as the simulated terminal has it, here and in CECALLS, which stands for the system on
// desktop Windows: each line and switch reads back what was last set, and the identity record can
// be read and erased. Whoever keeps one locks it.
#pragma once

#include <windows.h>

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <utility>

namespace wince {

// The gun-grip query shares its code with the UART router, and no grip is fitted: it reads 0.
inline constexpr DWORD kUartRouterCode = 0x01012010;
inline constexpr BYTE kGunGripQuery = 4;

class BoardSwitches {
 public:
  void Set(DWORD code, BYTE sub_code) {
    const int operation = sub_code % kOperationsPerLine;
    if (code != kGpioCode) {
      switches_[SwitchOf(code, sub_code)] = sub_code;
    } else if (operation == kSetLine || operation == kClearLine) {
      switches_[SwitchOf(code, sub_code)] = operation == kSetLine;
    }
  }

  BYTE Read(DWORD code, BYTE sub_code) const {
    const auto found = switches_.find(SwitchOf(code, sub_code));
    return found != switches_.end() ? found->second : 0;
  }

 private:
  // The GPIO code's sub-code is 5 x line + operation.
  static constexpr DWORD kGpioCode = 0x01012030;
  static constexpr int kOperationsPerLine = 5;
  static constexpr int kSetLine = 2;
  static constexpr int kClearLine = 3;

  // Which of a code's switches a sub-code means: only the GPIO code has more than one.
  static std::pair<DWORD, int> SwitchOf(DWORD code, BYTE sub_code) {
    return {code, code == kGpioCode ? sub_code / kOperationsPerLine : 0};
  }

  std::map<std::pair<DWORD, int>, BYTE> switches_;
};

// Bytes 4 to 15 are the serial number. An erased record is all 0xFF.
using IdentityBytes = std::array<BYTE, 16>;
inline constexpr IdentityBytes kNeverWrittenIdentity = {0,   0,   0,   0,   'O', 'V', '4', '1',
                                                        '0', '0', '0', '0', '0', '0', '0', '1'};

// Reads or erases the record, if that is what the control code asks for. Gives the number of bytes
// put into `output`.
inline DWORD ServeIdentity(DWORD code, IdentityBytes& identity, std::span<BYTE> output) {
  constexpr DWORD kReadCode = 0x01012058;
  constexpr DWORD kEraseCode = 0x01012060;
  if (code == kEraseCode) identity.fill(0xFF);
  if (code != kReadCode) return 0;
  const std::size_t size = std::min(identity.size(), output.size());
  std::copy_n(identity.begin(), size, output.begin());
  return static_cast<DWORD>(size);
}

}  // namespace wince
