// An ordinary board: its lines and switches read back what was last set.

#include "wince/control/board.h"

#include <pkfuncs.h>

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

#include "wince/src/errors.h"
#include "wince/src/forever.h"
#include "wince/src/identity.h"
#include "wince/src/journal.h"

namespace wince {
namespace {

// The GPIO code's sub-code is 5 x line + operation.
constexpr DWORD kGpioCode = 0x01012030;
constexpr int kOperationsPerLine = 5;
constexpr int kSetLine = 2;
constexpr int kClearLine = 3;

using Listener = std::function<void(const control::BoardCall&)>;

struct Board {
  // Which of a code's switches a sub-code means: only the GPIO code has more than one.
  static std::pair<DWORD, int> SwitchOf(DWORD code, BYTE sub_code) {
    return {code, code == kGpioCode ? sub_code / kOperationsPerLine : 0};
  }

  void Set(DWORD code, BYTE sub_code) {
    const int operation = sub_code % kOperationsPerLine;
    if (code != kGpioCode) {
      switches[SwitchOf(code, sub_code)] = sub_code;
    } else if (operation == kSetLine || operation == kClearLine) {
      switches[SwitchOf(code, sub_code)] = operation == kSetLine;
    }
  }

  BYTE Answer(DWORD code, BYTE sub_code) {
    const auto fixed = fixed_answers.find({code, sub_code});
    return fixed != fixed_answers.end() ? fixed->second : switches[SwitchOf(code, sub_code)];
  }

  std::mutex mutex;
  std::map<std::pair<DWORD, int>, BYTE> switches;
  // The gun-grip query shares its code with the UART router, and no grip is fitted.
  std::map<std::pair<DWORD, BYTE>, BYTE> fixed_answers = {{{0x01012010, 4}, 0}};
  std::vector<Listener> listeners;
  Journal<control::BoardCall> calls;
};

std::atomic<BYTE> battery_percent = 100;

}  // namespace

std::vector<control::BoardCall> control::TakeBoardCalls() { return Forever<Board>().calls.Take(); }

void control::SetBoardAnswer(DWORD code, BYTE sub_code, BYTE answer) {
  auto& board = Forever<Board>();
  const std::lock_guard lock(board.mutex);
  board.fixed_answers[{code, sub_code}] = answer;
}

void control::ListenToBoard(Listener listener) {
  auto& board = Forever<Board>();
  const std::lock_guard lock(board.mutex);
  board.listeners.push_back(std::move(listener));
}

void control::SetBatteryPercent(BYTE percent) { battery_percent = percent; }

}  // namespace wince

using namespace wince;

BOOL KernelIoControl(DWORD code, LPVOID input, DWORD input_size, LPVOID output, DWORD output_size,
                     LPDWORD size_returned) {
  auto& board = Forever<Board>();
  control::BoardCall call{code, std::nullopt, GetTickCount()};
  if (input && input_size > 0) call.sub_code = *static_cast<const BYTE*>(input);
  board.calls.Add(call);
  if (MustFail(__func__)) return FALSE;

  const bool is_query = call.sub_code && output && output_size > 0;
  std::vector<Listener> listeners;
  {
    const std::lock_guard lock(board.mutex);
    if (is_query) {
      *static_cast<BYTE*>(output) = board.Answer(code, *call.sub_code);
    } else if (call.sub_code) {
      board.Set(code, *call.sub_code);
    }
    listeners = board.listeners;
  }
  const DWORD identity_size =
      ServeIdentityCode(code, {static_cast<BYTE*>(output), output ? output_size : 0});
  if (size_returned) *size_returned = is_query ? 1 : identity_size;
  for (const Listener& listener : listeners) listener(call);
  return TRUE;
}

BOOL GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX status, BOOL) {
  if (MustFail(__func__)) return FALSE;
  if (!status) return Fail(ERROR_INVALID_PARAMETER);
  *status = {};
  status->BatteryLifePercent = battery_percent;
  return TRUE;
}
