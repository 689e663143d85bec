// Requests to the board. Each library that is built with this code has a state of its own.
#pragma once

#include <pkfuncs.h>
#include <windows.h>

#include <cstdint>
#include <span>

#include "common/lock.h"

namespace ov410 {

constexpr DWORD OemCode(DWORD function) {
  return CTL_CODE(FILE_DEVICE_HAL, function, METHOD_BUFFERED, FILE_ANY_ACCESS);
}

enum class ControlCode : DWORD {
  kIrda = OemCode(0x802),
  kExternalUart = OemCode(0x803),
  kSharedUart = OemCode(0x804),  // Also answers for the gun grip.
  kLcdBacklight = OemCode(0x805),
  kKeypadBacklight = OemCode(0x806),
  kAuxiliaryLines = OemCode(0x807),  // Camera flash, control lines 03 and 04, and a WLAN line.
  kExternalUartReset = OemCode(0x808),
  kVibrator = OemCode(0x809),
  kBluetoothUartSupply = OemCode(0x80A),
  kModulePower = OemCode(0x80B),  // On the redirected boards.
  kGpio = OemCode(0x80C),
  kControlLines = OemCode(0x80D),  // Control lines 01 and 02.
  kBluetoothGpio = OemCode(0x80E),
  kWlanPower = OemCode(0x80F),
  kFnKey = OemCode(0x810),
  kBluetoothPower = OemCode(0x811),
  kModemPower = OemCode(0x812),
  kReadIdentity = OemCode(0x816),
  kEraseIdentity = OemCode(0x818),
  kReboot = IOCTL_HAL_REBOOT,
};

// The sub-code that asks a code which is switched with 1 and 0 for its state.
inline constexpr std::uint8_t kQueryState = 2;

enum class Line {
  kFfgp2,   // The scan engine's supply.
  kFfgp12,  // The scan engine's trigger.
  kFfgp8,   // The scan engine's power-down signal.
  kFfgp11,  // The scan engine's wake-up.
  kStgp1,   // Module power: the RF slot, the UHF module, GPS.
  kStgp0,   // The second module power line.
};

enum class LineOperation { kConfigure, kInputMode, kSet, kClear, kRead };

constexpr std::uint8_t SubCodeOf(Line line, LineOperation operation) {
  return 5 * static_cast<int>(line) + static_cast<int>(operation);
}

// The board, held by one thread for as long as the object lives: a sequence of calls goes out
// unbroken, and nobody gets another's line result. Do not keep one across a wait.
class Board {
 public:
  Board();

  // These give the board's result, which is not 0 on success.
  int Send(ControlCode code);
  int Send(ControlCode code, std::uint8_t sub_code);
  int Switch(ControlCode code, bool on) { return Send(code, on ? 1 : 0); }
  int Read(ControlCode code, std::span<std::uint8_t> record);

  // Gives the answer byte, which also becomes the last line result.
  int Query(ControlCode code, std::uint8_t sub_code);

  // Gives the new last line result: 10, 20, 11 or 12, or the byte read.
  int Operate(Line line, LineOperation operation);

  // Operates `line` as the low byte of `sub_code` says. A sub-code that the line does not take only
  // gives the last line result.
  int OperateBySubCode(Line line, int sub_code);

  // Configures a line without touching the last line result.
  void Prepare(Line line);

  // Prepares a line and sets or clears it, which gives 11 or 12.
  int Drive(Line line, bool high);

  int last_line_result() const;

 private:
  const Lock lock_;
};

}  // namespace ov410
