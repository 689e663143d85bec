#include "common/device/board.h"

#include "common/outlasting.h"

namespace ov410 {
namespace {

struct BoardState {
  CriticalSection lock;
  std::uint8_t last_line_result = 0;
};

OV410_OUTLASTING BoardState state;

// By LineOperation; a read gives the board's answer instead.
constexpr std::uint8_t kLineResults[] = {10, 20, 11, 12};

// The two supply lines cannot be turned into inputs.
bool HasInputMode(Line line) { return line != Line::kFfgp2 && line != Line::kStgp1; }

}  // namespace

Board::Board() : lock_(state.lock) {}

int Board::Send(ControlCode code) {
  return KernelIoControl(static_cast<DWORD>(code), nullptr, 0, nullptr, 0, nullptr);
}

int Board::Send(ControlCode code, std::uint8_t sub_code) {
  return KernelIoControl(static_cast<DWORD>(code), &sub_code, 1, nullptr, 0, nullptr);
}

int Board::Read(ControlCode code, std::span<std::uint8_t> record) {
  return KernelIoControl(static_cast<DWORD>(code), nullptr, 0, record.data(), record.size(),
                         nullptr);
}

int Board::Query(ControlCode code, std::uint8_t sub_code) {
  KernelIoControl(static_cast<DWORD>(code), &sub_code, 1, &state.last_line_result, 1, nullptr);
  return last_line_result();
}

int Board::Operate(Line line, LineOperation operation) {
  const std::uint8_t sub_code = SubCodeOf(line, operation);
  if (operation == LineOperation::kRead) return Query(ControlCode::kGpio, sub_code);
  Send(ControlCode::kGpio, sub_code);
  state.last_line_result = kLineResults[static_cast<int>(operation)];
  return last_line_result();
}

int Board::OperateBySubCode(Line line, int sub_code) {
  const auto operation = static_cast<LineOperation>(static_cast<std::uint8_t>(sub_code) -
                                                    SubCodeOf(line, LineOperation::kConfigure));
  const bool taken = operation >= LineOperation::kConfigure && operation <= LineOperation::kRead &&
                     (operation != LineOperation::kInputMode || HasInputMode(line));
  return taken ? Operate(line, operation) : last_line_result();
}

void Board::Prepare(Line line) {
  Send(ControlCode::kGpio, SubCodeOf(line, LineOperation::kConfigure));
}

int Board::Drive(Line line, bool high) {
  Prepare(line);
  return Operate(line, high ? LineOperation::kSet : LineOperation::kClear);
}

int Board::last_line_result() const { return state.last_line_result; }

}  // namespace ov410
