#include "wince/src/errors.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "wince/control/faults.h"
#include "wince/src/forever.h"

namespace wince {
namespace {

thread_local DWORD last_error = ERROR_SUCCESS;

struct Faults {
  struct Plan {
    int successes_left;
    int failures_left;
  };

  std::atomic<bool> any = false;
  std::mutex mutex;
  std::map<std::string, Plan, std::less<>> plans;
};

}  // namespace

bool MustFail(std::string_view call) {
  auto& faults = Forever<Faults>();
  if (!faults.any) return false;

  const std::lock_guard lock(faults.mutex);
  const auto found = faults.plans.find(call);
  if (found == faults.plans.end()) return false;
  Faults::Plan& plan = found->second;
  if (plan.successes_left > 0) {
    --plan.successes_left;
    return false;
  }
  if (plan.failures_left == 0) return false;
  --plan.failures_left;
  return Fail(ERROR_GEN_FAILURE, true);
}

void control::MakeFail(std::string_view call, int times, int after) {
  auto& faults = Forever<Faults>();
  const std::lock_guard lock(faults.mutex);
  faults.plans[std::string(call)] = {.successes_left = after, .failures_left = times};
  faults.any = true;
}

}  // namespace wince

DWORD GetLastError() { return wince::last_error; }

void SetLastError(DWORD error) { wince::last_error = error; }
