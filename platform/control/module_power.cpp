#include "platform/control/module_power.h"

#include "common/device/board.h"
#include "common/device/configuration.h"

namespace ov410::platform {
namespace {

constexpr DWORD kOnBothLines = 7;

// What stands in for STGP1 on a redirected board.
void SwitchRedirectedLine(Board& board, bool on) {
  if (UsesPowerCode()) {
    board.Switch(ControlCode::kModulePower, on);
  } else {
    board.Drive(Line::kStgp0, on);
  }
}

bool Asks(int sub_code, Line line, LineOperation operation) {
  return static_cast<std::uint8_t>(sub_code) == SubCodeOf(line, operation);
}

// Prepares STGP0 and, if `sub_code` sets or clears STGP1, does the same to STGP0.
void MirrorOnStgp0(Board& board, int sub_code) {
  board.Prepare(Line::kStgp0);
  for (const LineOperation operation : {LineOperation::kSet, LineOperation::kClear}) {
    if (Asks(sub_code, Line::kStgp1, operation)) board.Operate(Line::kStgp0, operation);
  }
}

// With the power code, every sub-code but "set" switches the module off.
void MirrorOnRedirectedLine(Board& board, int sub_code) {
  if (UsesPowerCode()) {
    board.Switch(ControlCode::kModulePower, Asks(sub_code, Line::kStgp1, LineOperation::kSet));
  } else {
    MirrorOnStgp0(board, sub_code);
  }
}

}  // namespace

int ControlStgp0(int sub_code) {
  Board board;
  if (!IsRedirectedBoard()) return board.OperateBySubCode(Line::kStgp0, sub_code);

  const bool on = Asks(sub_code, Line::kStgp0, LineOperation::kSet);
  if (on || Asks(sub_code, Line::kStgp0, LineOperation::kClear)) {
    board.Switch(ControlCode::kModulePower, on);
  }
  return board.last_line_result();
}

int ControlStgp1(int sub_code) {
  Board board;
  if (!IsRedirectedBoard()) return board.OperateBySubCode(Line::kStgp1, sub_code);

  MirrorOnStgp0(board, sub_code);
  if (!HasExtendedRules()) {
    MirrorOnRedirectedLine(board, sub_code);
    return board.last_line_result();
  }
  if (ModuleValue(module_value::kGps) == kOnBothLines) {
    board.OperateBySubCode(Line::kStgp1, sub_code);
    MirrorOnRedirectedLine(board, sub_code);
    return board.last_line_result();
  }
  if (StaysOnStgp1(module_value::kGps) || StaysOnStgp1(module_value::kHfReader)) {
    board.OperateBySubCode(Line::kStgp1, sub_code);
  } else {
    MirrorOnRedirectedLine(board, sub_code);
  }
  return 1;
}

int PowerHfReader(bool on) {
  Board board;
  if (!IsRedirectedBoard()) {
    board.Drive(Line::kStgp1, on);
  } else if (StaysOnStgp1(module_value::kHfReader)) {
    board.Drive(Line::kStgp1, on);
    board.Drive(Line::kStgp0, on);
  } else {
    SwitchRedirectedLine(board, on);
  }
  return 1;
}

int PowerGps(bool on) {
  Board board;
  if (!IsRedirectedBoard() || StaysOnStgp1(module_value::kGps)) {
    board.Drive(Line::kStgp1, on);
  } else {
    SwitchRedirectedLine(board, on);
  }
  return 1;
}

int PowerUhfModule(bool on) {
  Board().Drive(IsRedirectedBoard() ? Line::kStgp0 : Line::kStgp1, on);
  return 1;
}

int PowerGpsAndHfReader(bool on) {
  return IsRedirectedBoard() && HasExtendedRules() ? Board().Drive(Line::kStgp1, on) : 0;
}

}  // namespace ov410::platform
