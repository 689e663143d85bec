// The simulated board of board_model.h, whose calls the tests can follow, answer and listen to.

#include "wince/control/board.h"

#include <pkfuncs.h>

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

#include "wince/control/identity.h"
#include "wince/src/board_model.h"
#include "wince/src/errors.h"
#include "wince/src/forever.h"
#include "wince/src/journal.h"

namespace wince {
namespace {

using Listener = std::function<void(const control::BoardCall&)>;

// The mutex guards the switches, the identity, the fixed answers and the listeners. The journal of
// calls is used without it.
struct Board {
  // A fixed answer wins over the switch's state. The caller holds the mutex.
  BYTE Answer(DWORD code, BYTE sub_code) const {
    const auto fixed = fixed_answers.find({code, sub_code});
    return fixed != fixed_answers.end() ? fixed->second : switches.Read(code, sub_code);
  }

  std::mutex mutex;
  BoardSwitches switches;
  IdentityBytes identity = kNeverWrittenIdentity;
  // Without this entry the grip query would read the router's switch, since the model keeps one
  // per code: after sub-code 1 was set, it would give 1.
  std::map<std::pair<DWORD, BYTE>, BYTE> fixed_answers = {{{kUartRouterCode, kGunGripQuery}, 0}};
  std::vector<Listener> listeners;
  Journal<control::BoardCall> calls;
};

std::atomic<BYTE> battery_percent = 100;

}  // namespace

std::vector<control::BoardCall> control::TakeBoardCalls() { return Forever<Board>().calls.Take(); }

void control::SetBoardAnswer(DWORD code, BYTE sub_code, BYTE answer) {
  auto& board = Forever<Board>();
  const std::lock_guard lock(board.mutex);
  // Replaces an earlier answer for the same pair, including the initial one for the gun grip, and
  // stays in force whatever is set later.
  board.fixed_answers[{code, sub_code}] = answer;
}

void control::ListenToBoard(Listener listener) {
  auto& board = Forever<Board>();
  const std::lock_guard lock(board.mutex);
  board.listeners.push_back(std::move(listener));
}

void control::SetIdentityRecord(const IdentityRecord& record) {
  auto& board = Forever<Board>();
  const std::lock_guard lock(board.mutex);
  board.identity = record;
}

void control::SetBatteryPercent(BYTE percent) { battery_percent = percent; }

}  // namespace wince

using namespace wince;

BOOL KernelIoControl(DWORD code, LPVOID input, DWORD input_size, LPVOID output, DWORD output_size,
                     LPDWORD size_returned) {
  auto& board = Forever<Board>();
  control::BoardCall call{code, std::nullopt, GetTickCount()};
  if (input && input_size > 0) call.sub_code = *static_cast<const BYTE*>(input);
  // Recorded before the failure test, so calls that are made to fail show up in the journal as
  // well; they change no state and reach no listener.
  board.calls.Add(call);
  if (MustFail(__func__)) return FALSE;

  // The first input byte is the sub-code. With room for output it asks for a state; without, it
  // sets a switch.
  const bool is_query = call.sub_code && output && output_size > 0;
  std::vector<Listener> listeners;
  DWORD identity_size = 0;
  {
    const std::lock_guard lock(board.mutex);
    if (is_query) {
      *static_cast<BYTE*>(output) = board.Answer(code, *call.sub_code);
    } else if (call.sub_code) {
      board.switches.Set(code, *call.sub_code);
    }
    // A null output becomes an empty span, so nothing is copied. A read into 8 bytes gets the
    // first 8 of the record.
    identity_size =
        ServeIdentity(code, board.identity, {static_cast<BYTE*>(output), output ? output_size : 0});
    // Copied so that the listeners run after the lock is released: one that calls SetBoardAnswer
    // or KernelIoControl would otherwise block on the mutex its own thread holds.
    listeners = board.listeners;
  }
  if (size_returned) *size_returned = is_query ? 1 : identity_size;
  for (const Listener& listener : listeners) listener(call);
  return TRUE;
}

BOOL GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX status, BOOL) {
  if (MustFail(__func__)) return FALSE;
  if (!status) return Fail(ERROR_INVALID_PARAMETER);
  *status = {};
  // The only field with a simulated value; the others keep the zeros just assigned.
  status->BatteryLifePercent = battery_percent;
  return TRUE;
}
