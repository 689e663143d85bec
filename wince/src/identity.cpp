/*
 * Keeps one record for the whole process under the system lock and serves it by control code: one
 * code copies it out, the other overwrites it with 0xFF, which later reads return until
 * SetIdentityRecord replaces it.
 */
#include "wince/src/identity.h"

#include <algorithm>

#include "wince/control/identity.h"
#include "wince/src/scheduler.h"

namespace wince {
namespace {

constexpr DWORD kReadCode = 0x01012058;
constexpr DWORD kEraseCode = 0x01012060;

// Under the system lock.
control::IdentityRecord identity = {0,   0,   0,   0,   'O', 'V', '4', '1',
                                    '0', '0', '0', '0', '0', '0', '0', '1'};

}  // namespace

void control::SetIdentityRecord(const IdentityRecord& record) {
  const SystemLock lock;
  identity = record;
}

DWORD ServeIdentityCode(DWORD code, std::span<BYTE> output) {
  if (code != kReadCode && code != kEraseCode) return 0;
  const SystemLock lock;
  if (code == kEraseCode) {
    identity.fill(0xFF);
    return 0;
  }
  // A short buffer gets just the record's first bytes.
  const std::size_t size = std::min(identity.size(), output.size());
  std::copy_n(identity.begin(), size, output.begin());
  return size;
}

}  // namespace wince
