#include "websvc/service.h"

#include "common/guarded.h"
#include "common/text.h"
#include "websvc/logs.h"

namespace ov410::websvc {
namespace {

constexpr int kNoManager = -1;

// The debug trace shows a manager as its id plus 1, and none as 0. A line that cannot be made is no
// reason to fail.
void Trace(const char* format, int id) {
  Guarded([&] { WriteDebugLine(Format(format, id + 1)); });
}

}  // namespace

int TlvxSvc::Create() {
  Trace("pos=%d", managers_.empty() ? kNoManager : managers_.begin()->first);
  const int next_id = managers_.empty() ? 0 : managers_.rbegin()->first + 1;
  const int id = Guarded(kNoManager, [&] { return managers_.try_emplace(next_id).first->first; });
  Trace("pcAddTlvxEx=%x", id);
  return id;
}

TlvxMgr* TlvxSvc::Find(int id) {
  const auto found = managers_.find(id);
  return found == managers_.end() ? nullptr : &found->second;
}

}  // namespace ov410::websvc
